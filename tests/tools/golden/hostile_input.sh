# What is no regular file is refused at once, named by its kind: a FIFO (a
# read would wait for a writer forever), a device (a read would never end),
# as the description and as a catalog. An input past the input limit
# (KIVDB_INPUT_LIMIT bytes) is refused unread; standard input is read up to
# it and no further.
mkfifo Pipe.KivDlg
kivdb check Pipe.KivDlg
kivdb fmt Pipe.KivDlg
ln -s /dev/zero Zero.KivDlg
kivdb show Zero.KivDlg
mkdir piped
cp data/Shop.KivDlg data/Shop.KivRsc piped/
mkfifo piped/Shop.KivMsg
kivdb catalogs piped/Shop.KivDlg
rm piped/Shop.KivMsg
ln -s /dev/zero piped/Shop.KivMsg
kivdb catalogs piped/Shop.KivDlg
mkfifo Pipe.po
kivdb catalogs --import Pipe.po --path examples/fr examples/Settings.KivDlg
ln -s /dev/zero Zero.xlf
kivdb catalogs --import Zero.xlf --path examples/fr examples/Settings.KivDlg
KIVDB_INPUT_LIMIT=1000 kivdb check examples/Settings.KivDlg
mkdir large
printf 'KivDlgDialog Tiny\n{\n}\n' >large/Tiny.KivDlg
head -c 2000 /dev/zero | tr '\0' '/' >large/Tiny.KivMsg
KIVDB_INPUT_LIMIT=1000 kivdb catalogs large/Tiny.KivDlg
head -c 5000 /dev/zero | KIVDB_INPUT_LIMIT=4096 kivdb fmt -
# Generated code, a header or a catalog text never goes over a file of the
# description's set; only a save that loses nothing may replace the
# description itself.
cp examples/Settings.KivDlg Settings.before
cp examples/Settings.KivMsg Settings.KivMsg.before
kivdb generate code examples/Settings.KivDlg -o examples/Settings.KivDlg
kivdb generate nls examples/Settings.KivDlg -o examples/Settings.KivMsg
kivdb generate save examples/Settings.KivDlg -o examples/Settings.KivRsc
cmp Settings.before examples/Settings.KivDlg && cmp Settings.KivMsg.before examples/Settings.KivMsg && echo "the set is unchanged"
kivdb generate save examples/Settings.KivDlg -o examples/Settings.KivDlg
kivdb generate header examples/Settings.KivDlg -o Settings.h
head -c 0 Settings.h && echo "other files are written"

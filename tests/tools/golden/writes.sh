# How -i and -o write: a link stays a link, a device is written in place,
# owner and mode are kept, a file the user may not write is refused and a
# failure writes nothing. The checks of permissions run as an unprivileged
# user (the case is skipped where it cannot become one, or where that user
# cannot reach the command).
as_user() {
    if [ "$(id -u)" != 0 ]; then "$@"
    elif command -v setpriv >/dev/null; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else exit 77
    fi
}
kivdb_as_user() {
    echo "\$ kivdb $* (as a user)"
    as_user "$kivdb_binary" "$@" >"$work/.capture/out" 2>"$work/.capture/err"
    echo "--- exit $?"
    cat "$work/.capture/out" "$work/.capture/err"
}
leftovers() { find "$@" -name '.*.??????' | grep -q . && echo "a temporary file was left" || true; }

# A link to the file: the file is rewritten, the link stays.
mkdir real
cp data/Messy.KivDlg real/Messy.KivDlg
chmod 640 real/Messy.KivDlg
ln -s real/Messy.KivDlg Messy.KivDlg
kivdb fmt -i Messy.KivDlg
test -L Messy.KivDlg && echo "still a link"
stat -c '%a' real/Messy.KivDlg
kivdb fmt --check real/Messy.KivDlg
# A device is written, never replaced; a full one is an error.
kivdb generate nls examples/Settings.KivDlg -o /dev/null
kivdb generate nls examples/Settings.KivDlg -o /dev/full
kivdb preview data/Narrow.KivDlg -o /dev/full
test -c /dev/full && echo "/dev/full is still a device"
kivdb generate rsc examples/Settings.KivDlg -o /dev/stdout
# Saving a description over itself is checked as fmt -i is.
cp data/Commented.KivDlg Self.KivDlg
kivdb generate save Self.KivDlg -o Self.KivDlg
cmp -s Self.KivDlg data/Commented.KivDlg && echo "Self.KivDlg unchanged"
# Owner and group are kept (when run as root, for a file of another user).
cp data/Messy.KivDlg Owned.KivDlg
[ "$(id -u)" = 0 ] && chown 65534:65534 Owned.KivDlg
owner=$(stat -c '%u:%g' Owned.KivDlg)
kivdb fmt -i Owned.KivDlg
[ "$(stat -c '%u:%g' Owned.KivDlg)" = "$owner" ] && echo "owner and group kept"
leftovers . real

# As a user who owns nothing here; a checkout that such a user cannot
# reach (under a private temporary directory) skips the case.
as_user "$kivdb_binary" --version >/dev/null 2>&1 || exit 77
mkdir -m 777 shared
cp data/Shop.KivDlg data/Shop.KivMsg data/Shop.KivRsc shared/
cp data/Messy.KivDlg shared/ReadOnly.KivDlg
chmod 644 shared/*
chmod 444 shared/ReadOnly.KivDlg
chown 65534:65534 shared/ReadOnly.KivDlg 2>/dev/null
kivdb_as_user fmt -i shared/ReadOnly.KivDlg
cmp -s shared/ReadOnly.KivDlg data/Messy.KivDlg && echo "ReadOnly.KivDlg unchanged"
# An unreadable catalog is an error, and neither catalog is written.
chmod 600 shared/Shop.KivMsg
kivdb_as_user catalogs --update -i shared/Shop.KivDlg
# A catalog the user may read but not write: neither is written.
chmod 644 shared/Shop.KivMsg
chown 65534:65534 shared/Shop.KivMsg 2>/dev/null
kivdb_as_user catalogs --update -i shared/Shop.KivDlg
cmp -s shared/Shop.KivMsg data/Shop.KivMsg && cmp -s shared/Shop.KivRsc data/Shop.KivRsc && echo "both catalogs unchanged"
leftovers shared

# The translator's workflow: complete catalogs report nothing; missing titles
# and unused keys are reported and merged in by --update, idempotently.
for f in examples/*.KivDlg; do kivdb catalogs "$f"; done
kivdb catalogs --path examples/fr examples/Settings.KivDlg
kivdb catalogs data/Shop.KivDlg
kivdb catalogs data/Shop.KivDlg --update
kivdb catalogs data/Shop.KivDlg --update -i
cat data/Shop.KivMsg data/Shop.KivRsc
kivdb catalogs data/Shop.KivDlg
cp data/Shop.KivMsg data/Shop.once
kivdb catalogs data/Shop.KivDlg --update -i
cmp data/Shop.KivMsg data/Shop.once && echo "second update changed nothing"
mkdir -p data/de
kivdb catalogs --path data/de data/Shop.KivDlg --update -i
cat data/de/Shop.KivMsg
ls data/de

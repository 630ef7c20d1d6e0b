# The generator's six outputs.
for kind in code header destructor nls rsc save; do
    kivdb generate $kind examples/Settings.KivDlg
done
kivdb generate code examples/Drawing.KivDlg
kivdb generate nls --path examples/fr examples/Settings.KivDlg
kivdb generate header examples/CanvasMenu.KivDlg -o out/CanvasMenu.h
mkdir -p out
kivdb generate header examples/CanvasMenu.KivDlg -o out/CanvasMenu.h
cat out/CanvasMenu.h

# The real window: Qt draws the French dialog offscreen and gives every
# widget's box; the HTML preview's own options, a missing output, a page
# that does not exist and a live window without a desktop are refused.
kivdb preview --toolkit qt --path data/fr data/Narrow.KivDlg --boxes boxes.json --png narrow.png
grep -o '"class": "Q[A-Za-z]*"' boxes.json
head -c 4 narrow.png | tail -c 3
echo
kivdb preview --toolkit qt data/Narrow.KivDlg
kivdb preview --toolkit qt --pseudo data/Narrow.KivDlg --png x.png
kivdb preview --boxes x.json data/Narrow.KivDlg
kivdb preview --toolkit qt --page Nowhere examples/Settings.KivDlg --png x.png
DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= kivdb preview --toolkit qt --window data/Narrow.KivDlg
kivdb preview --toolkit qt --window - <data/Narrow.KivDlg
ls x.png x.json 2>&1 | sed 's/^.*: //'

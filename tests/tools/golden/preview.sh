# The preview: an English dialog fits; its French texts do not, and each is
# reported at its node's block, exit 0 (1 with --werror, and for catalogs
# --fit); pseudo-localization finds the same before any translation.
kivdb preview data/Narrow.KivDlg -o narrow.html
grep -c 'class="w ' narrow.html
grep -o '@font-face{font-family:KivPreview;src:url(data:font/ttf;base64,' narrow.html
grep -c 'https\?:' narrow.html
kivdb preview --path data/fr data/Narrow.KivDlg -o narrow.fr.html
grep -o 'data-misfit="[^"]*"' narrow.fr.html
kivdb preview --path data/fr data/Narrow.KivDlg -o narrow.fr.html --werror
kivdb preview -q --path data/fr data/Narrow.KivDlg -o narrow.fr.html --werror
kivdb preview --path data/fr --name Narrow - -o stdin.html <data/Narrow.KivDlg
grep -c 'class="w ' stdin.html
# Without --name, standard input's catalogs go by its root's name.
kivdb preview --path data/fr - -o stdin.html <data/Narrow.KivDlg
kivdb catalogs --fit --path data/fr data/Narrow.KivDlg
kivdb catalogs --fit data/Narrow.KivDlg
# --fit reports the fit alone: with a catalog report it is a usage error.
kivdb catalogs --fit --stats data/Narrow.KivDlg
kivdb catalogs --fit --update data/Narrow.KivDlg
kivdb preview --pseudo --size 170x150 data/Narrow.KivDlg -o pseudo.html
grep -o 'Šåṽé' pseudo.html | head -1
kivdb preview --pseudo=rtl --size 400x150 data/Narrow.KivDlg -o rtl.html
grep -o '<div id="page" dir="rtl"' rtl.html
kivdb preview --size 1000x700 --page Files examples/Settings.KivDlg -o files.html
grep -o 'class="tab active[^"]*" data-tab="[0-9]*"' files.html
# A language without a catalog draws the source texts and says so, on
# stderr and in the page's notes.
kivdb preview --path data/de data/Narrow.KivDlg -o narrow.de.html
grep -o '<div id="notes">.*</div>' narrow.de.html
# A window given less room than its content needs is drawn at what it
# needs, with the room given dashed, and reported as the texts are.
kivdb preview --size 120x60 data/Narrow.KivDlg -o small.html --werror
grep -o 'class="given"[^>]*><span>[^<]*' small.html
kivdb catalogs --fit examples/Settings.KivDlg
# Refusals: a bad size, a bad pseudo-locale, a page that does not exist, a
# description that does not load, and a PNG without Chromium.
kivdb preview --size 10 data/Narrow.KivDlg -o x.html
kivdb preview --pseudo=klingon data/Narrow.KivDlg -o x.html
kivdb preview --page Nowhere examples/Settings.KivDlg -o x.html
kivdb preview data/NoRoot.KivDlg -o x.html
KIVDB_CHROMIUM=/nonexistent/chromium kivdb preview data/Narrow.KivDlg --png x.png
ls x.html x.png 2>&1 | sed 's/^.*: //'

# Translators' files: a language starts, goes out as PO and XLIFF, comes
# back translated; review state travels both ways; a file with a problem
# changes nothing.
# A frame and a button, with their texts and an icon.
cp -R data/form tr
# A new language keeps the source's icons.
kivdb catalogs --path tr/fr tr/Form.KivDlg --init -i
cat tr/fr/Form.KivRsc
# Every text the source gives goes out, untranslated.
kivdb catalogs --export po --path tr/fr tr/Form.KivDlg
kivdb catalogs --export xliff --path tr/fr tr/Form.KivDlg -o tr/fr.xlf
sed -n '/"Save.Title"/,/<\/trans-unit>/p' tr/fr.xlf
# The source language alone gives a template.
kivdb catalogs --export po tr/Form.KivDlg -o tr/Form.pot
grep -c 'msgstr ""' tr/Form.pot
# A translator translates three texts and marks one for review.
kivdb catalogs --export po --path tr/fr tr/Form.KivDlg -o tr/fr.po
sed -i -e '/msgctxt "Title"/{n;n;s/.*/msgstr "Formulaire"/}' \
       -e '/msgctxt "Save.Title"/{n;n;s/.*/msgstr "\&Enregistrer"/}' \
       -e '/msgctxt "Save.Help"/{n;n;n;n;s/.*/msgstr "Enregistre\\nle formulaire"/}' \
       -e 's/^msgctxt "BOK"/#, fuzzy\n&/' -e '/msgctxt "BOK"/{n;n;s/.*/msgstr "D'"'"'accord"/}' tr/fr.po
kivdb catalogs --import tr/fr.po --path tr/fr tr/Form.KivDlg
kivdb catalogs --import tr/fr.po --path tr/fr tr/Form.KivDlg -i
kivdb catalogs --path tr/fr tr/Form.KivDlg --stats
# Importing the same file again changes nothing.
cp tr/fr/Form.KivMsg tr/once.KivMsg
kivdb catalogs --import tr/fr.po --path tr/fr tr/Form.KivDlg -i
cmp tr/fr/Form.KivMsg tr/once.KivMsg && echo "second import changed nothing"
# The source changes: the translation is to review, with its old source.
sed -i 's/"\&Save"/"\&Save the form"/' tr/Form.KivMsg
kivdb catalogs --export po --path tr/fr tr/Form.KivDlg | sed -n '/"Save.Title"/,/^$/p;/"BOK"/,/^$/p'
kivdb catalogs --export xliff --path tr/fr tr/Form.KivDlg | grep -A2 'id="Save.Title"'
# A file exported before the change is refused, and so is every problem;
# the catalog stays as it was.
printf '\nmsgctxt "Gone.Title"\nmsgid "Gone"\nmsgstr "Parti"\n\nmsgctxt "BCancel"\nmsgid "Cancel"\nmsgstr "Annuler"\n' >>tr/fr.po
kivdb catalogs --import tr/fr.po --path tr/fr tr/Form.KivDlg -i
printf 'msgid ""\nmsgstr "Language: de\\n"\n\nmsgctxt "Title"\nmsgid "Form"\nmsgstr "Formular"\n' >tr/de.po
kivdb catalogs --import tr/de.po --path tr/fr tr/Form.KivDlg -i
printf 'msgctxt "Title"\nmsgid "Form\nmsgstr "Formulaire"\n' >tr/broken.po
kivdb catalogs --import tr/broken.po --path tr/fr tr/Form.KivDlg -i
printf '<xliff version="1.2"><file><body>\n<trans-unit id="Title"><source>Form</source><target>F<b>x</b></target></trans-unit>\n</body></file></xliff>\n' >tr/markup.xlf
kivdb catalogs --import tr/markup.xlf --path tr/fr tr/Form.KivDlg -i
printf '<xliff version="1.2"><file><body>\n<trans-unit id="Title">\n' >tr/broken.xlf
kivdb catalogs --import tr/broken.xlf --path tr/fr tr/Form.KivDlg -i
printf '<xliff version="1.2"><file><body>\n<trans-unit id="Title"><source>Form</source><target>F</target></trans-unit>\n<trans-unit id="Nope.Help"><source>X</source></trans-unit>\n<trans-unit id="Title"><source>Form</source></trans-unit>\n</body></file></xliff>\n' >tr/stale.xlf
kivdb catalogs --import tr/stale.xlf --path tr/fr tr/Form.KivDlg -i
kivdb catalogs --import tr/fr.po tr/Form.KivDlg -i
kivdb catalogs --import tr/fr.txt --path tr/fr tr/Form.KivDlg
cmp tr/fr/Form.KivMsg tr/once.KivMsg && echo "nothing written"
# A reviewed translation loses its marker; its source note follows the
# new source. A catalog with CRLF line ends keeps them, and its comments.
printf '// French\r\n// source: Form\r\nTitle = "Formulaire";\r\n// fuzzy: from Old.Title\r\nIdentity.Title = "Identite";\r\n' >tr/fr/Form.KivMsg
sed -i 's/^Title = "Form"/Title = "A form"/' tr/Form.KivMsg
kivdb catalogs --export po --path tr/fr tr/Form.KivDlg -o tr/crlf.po
sed -i -e 's/^#, fuzzy$//' -e '/msgctxt "Title"/{n;n;s/.*/msgstr "Un formulaire"/}' -e 's/"Identite"/"Identité"/' tr/crlf.po
kivdb catalogs --import tr/crlf.po --path tr/fr tr/Form.KivDlg -i
cat -A tr/fr/Form.KivMsg

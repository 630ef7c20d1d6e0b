# A translator's round: start a language, translate, rename a node, update.
mkdir -p wf/fr
cat >wf/Form.KivDlg <<'END'
KivDlgDialog Form
{
  STYLE = KivDlgWndOK|KivDlgGridLayout;
}

KivDlgFrame Identity
{
  FATHER = Form;
  STYLE = KivDlgGridLayout;
  GRID = { 0, 0, 1, 1, 0 };
}

KivDlgPushButton Save
{
  FATHER = Form;
  GRID = { 1, 0, 1, 1, 0 };
}
END
printf 'Title = "Form";\nBOK = "OK";\nIdentity.Title = "Identity";\nSave.Title = "Save";\nSave.Help = "Saves\\nthe form";\n' >wf/Form.KivMsg
printf 'Save.Icon = "save";\n' >wf/Form.KivRsc
kivdb catalogs wf/Form.KivDlg
# Starting a language seeds both catalogs with every key.
kivdb catalogs --path wf/fr wf/Form.KivDlg --update -i
cat wf/fr/Form.KivMsg wf/fr/Form.KivRsc
# A translated catalog with CRLF line ends, an entry commented out, an
# empty text, the key's line broken by a carriage return, no icon.
printf 'Title\r= "Formulaire";\r\nBOK = "OK";\r\nIdentity.Title = "Identite";\r\n// Save.Title = "Enregistrer";\r\nSave.Help = "";\r\n' >wf/fr/Form.KivMsg
printf '// Icons\r\n' >wf/fr/Form.KivRsc
kivdb catalogs --path wf/fr wf/Form.KivDlg --stats
# The variable and the option name the same directories.
KivMsgCatalogPath='wf/fr;wf' kivdb catalogs Form
kivdb catalogs --path 'wf/fr;wf' Form
# The frame is renamed: its translation is offered to the new name, the
# commented-out title revived, every line keeps its CRLF.
sed -i 's/Identity/Person/' wf/Form.KivDlg wf/Form.KivMsg
kivdb catalogs --path wf/fr wf/Form.KivDlg --update -i
cat -A wf/fr/Form.KivMsg wf/fr/Form.KivRsc
cp wf/fr/Form.KivMsg wf/once.KivMsg
kivdb catalogs --path wf/fr wf/Form.KivDlg --update -i
cmp wf/fr/Form.KivMsg wf/once.KivMsg && echo "second update changed nothing"
kivdb catalogs --path wf/fr wf/Form.KivDlg --stats
# A catalog path that is a directory is an error, and nothing is written.
mkdir wf/de wf/de/Form.KivMsg
kivdb catalogs --path wf/de wf/Form.KivDlg --update -i
ls wf/de
# A new language's folder is made for it, one level only.
umask 022
kivdb catalogs --path wf/it wf/Form.KivDlg --init -i
stat -c '%A %n' wf/it wf/it/*
kivdb catalogs --path wf/es/ES wf/Form.KivDlg --update -i
ls wf/es 2>&1
# Keys hold their node's whole path: the catalogs of a deep tree grow with
# the square of its depth, and past 1 GiB the update refuses.
awk 'BEGIN { print "KivDlgDialog Deep\n{\n  STYLE = KivDlgGridLayout;\n}"
             for (i = 1; i <= 20000; i++)
               printf "KivDlgFrame F%d\n{\n  FATHER = %s;\n  STYLE = KivDlgGridLayout;\n}\n", i, i == 1 ? "Deep" : "F" (i - 1) }' >wf/Deep.KivDlg
kivdb catalogs -q --path wf/fr wf/Deep.KivDlg --update -i
kivdb catalogs -q --path wf/fr wf/Deep.KivDlg --init
ls wf/fr

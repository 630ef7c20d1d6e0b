# The translators' own tools read what kivdb writes: gettext's msgfmt and
# msgcat, translate-toolkit's pocount, pofilter and xliff2po, and xmllint
# against the part of the XLIFF 1.2 schema kivdb writes.
for tool in msgfmt msgcat pocount pofilter xliff2po xmllint python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (./setup tests installs it)" >&2
    exit 77
  fi
done
checks=$source_dir/tests/data/translation
# The python that translate-toolkit runs in, which has its modules.
python=$(sed -n '1s/^#! *//p' "$(command -v pocount)")
mkdir -p tt/fr
printf 'KivDlgDialog Form\n{\n  STYLE = KivDlgWndOK|KivDlgGridLayout;\n}\n\nKivDlgPushButton Save\n{\n  FATHER = Form;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\nKivDlgPushItem Quit\n{\n  FATHER = Form;\n}\n' >tt/Form.KivDlg
printf 'Title = "Form of %%s";\nBOK = "OK";\nSave.Title = "&Save";\nSave.Help = "Saves\\nthe form";\nQuit.Mnemonic = "Q";\nQuit.Accelerator = "Ctrl+Q";\nQuit.Help = "Quits";\n' >tt/Form.KivMsg
printf '// fuzzy: from Old.Title\nTitle = "Formulaire de %%s";\nSave.Title = "Enregistrer";\n// source: Quits now\nQuit.Help = "Quitte";\nQuit.Accelerator = "Ctrl+Q";\n' >tt/fr/Form.KivMsg
for lang in examples/fr tt/fr; do
  dir=$(dirname "$lang")
  name=$(basename "$lang"/*.KivMsg .KivMsg)
  po=tt/$name.po
  "$kivdb_binary" catalogs --export po --path "$lang" "$dir/$name.KivDlg" -o "$po"
  "$kivdb_binary" catalogs --export xliff --path "$lang" "$dir/$name.KivDlg" -o "tt/$name.xlf"
  echo "== $lang $name"
  msgfmt --check --statistics -o /dev/null "$po" 2>&1
  msgcat "$po" -o "tt/$name.msgcat.po" && echo "msgcat: read and written"
  # A file rewritten by gettext's own tools imports as the one exported.
  cp -R "$lang" "$lang.before"
  "$kivdb_binary" catalogs --import "tt/$name.msgcat.po" --path "$lang" "$dir/$name.KivDlg" -i &&
    diff -r "$lang.before" "$lang" >/dev/null && echo "msgcat's file imported: every byte kept"
  rm -rf "$lang.before"
  pocount --csv "$po" | tail -n 1
  # The checks with "&" for the mnemonic marker.
  pofilter --progress=none --kde -t accelerators -t variables "$po" "tt/$name.failed.po"
  [ -f "tt/$name.failed.po" ] && grep -h '^# (pofilter)\|^msgctxt' "tt/$name.failed.po"
  xmllint --noout --schema "$checks/xliff-1.2-units.xsd" "tt/$name.xlf" 2>&1
  xliff2po --progress=none "tt/$name.xlf" "tt/$name.xliff2po.po"
  "$python" "$checks/same_entries.py" "$po" "tt/$name.xliff2po.po"
done
# The source language alone gives a template that gettext's tools take too.
"$kivdb_binary" catalogs --export po tt/Form.KivDlg -o tt/Form.pot
msgfmt --check --statistics -o /dev/null tt/Form.pot 2>&1
msgcat tt/Form.pot -o /dev/null && echo "msgcat: the template read"

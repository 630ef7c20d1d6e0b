# Export then import with no edits gives back every catalog byte for byte,
# as PO and as XLIFF: over the examples, the fixtures, a language just
# started, and a catalog of every shape the catalogs read.
mkdir -p rt/odd
cat >rt/odd/Odd.KivDlg <<'END'
KivDlgDialog Odd
{
  STYLE = KivDlgWndOK|KivDlgGridLayout;
}

KivDlgPushButton Save
{
  FATHER = Odd;
  GRID = { 0, 0, 1, 1, 0 };
}

KivDlgMultiList Files
{
  FATHER = Odd;
  GRID = { 1, 0, 1, 1, 0 };
  CC = 2;
}
END
printf 'Title = "Odd \\"one\\" C:\\\\dir";\nBOK = "Two\nlines";\nSave.Title = "&Save";\nSave.Help = "A\\nB";\n Files.ColumnTitle1 = "Name";\n Files.ColumnTitle2 = "Size";\nSave.Mnemonic = "S";\n' >rt/odd/Odd.KivMsg
mkdir rt/odd/fr
printf '// Odd\r\n  // source: Odd "one"\r\nTitle  =  "Bizarre \\"un\\" C:\\\\rep" ;\r\nBOK = "Deux\r\nlignes";\r\nno entry here\r\n// fuzzy: from Old.Title\r\nSave.Title = "&Enregistrer";\r\nSave.Title = "Enre&gistrer";\r\n// Save.Help = "old";\r\n Files.ColumnTitle1 = "";\r\nUnused.Title = "x";\r\nSave.Help = "A\\nB"' >rt/odd/fr/Odd.KivMsg
for d in examples data; do
  for dlg in $d/*.KivDlg; do
    name=$(basename "$dlg" .KivDlg)
    [ -f "$d/$name.KivMsg" ] || continue
    "$kivdb_binary" catalogs -q --path "$d/xx" "$dlg" --init -i >/dev/null 2>&1
  done
done
for lang in examples/fr examples/xx data/fr data/xx rt/odd/fr; do
  dir=$(dirname "$lang")
  for catalog in "$lang"/*.KivMsg; do
    name=$(basename "$catalog" .KivMsg)
    for format in po xlf; do
      cp -R "$lang" "$lang.before"
      "$kivdb_binary" catalogs --export "${format/xlf/xliff}" --path "$lang" "$dir/$name.KivDlg" -o "rt/$name.$format" &&
        "$kivdb_binary" catalogs --import "rt/$name.$format" --path "$lang" "$dir/$name.KivDlg" -i &&
        diff -r "$lang.before" "$lang" >/dev/null && echo "$lang $name $format: every byte kept" ||
        echo "$lang $name $format: CHANGED"
      rm -rf "$lang.before"
    done
  done
done

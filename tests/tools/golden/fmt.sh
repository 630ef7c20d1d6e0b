# Every example is in canonical form; a messy file is rewritten; what the
# canonical form cannot hold is refused, not dropped.
for f in examples/*.KivDlg; do kivdb fmt --check "$f"; done
# Several files at once: -l names those not in canonical form; --check says
# why (CRLF, comments, order, ...) and prints a unified diff on stdout, which
# -q leaves out.
mkdir -p crlf
sed 's/$/\r/' examples/ConfirmDelete.KivDlg >crlf/ConfirmDelete.KivDlg
kivdb fmt -l examples/*.KivDlg data/Messy.KivDlg data/Commented.KivDlg data/Reordered.KivDlg crlf/ConfirmDelete.KivDlg
kivdb fmt --check data/Commented.KivDlg data/Reordered.KivDlg crlf/ConfirmDelete.KivDlg
kivdb fmt --check -q data/Messy.KivDlg
kivdb fmt data/Reordered.KivDlg examples/ConfirmDelete.KivDlg
kivdb fmt -i data/Reordered.KivDlg crlf/ConfirmDelete.KivDlg data/Commented.KivDlg
kivdb fmt -l data/Reordered.KivDlg crlf/ConfirmDelete.KivDlg
# The diff is a patch that makes the file canonical.
"$kivdb_binary" fmt --check data/Messy.KivDlg >messy.diff 2>/dev/null
cp data/Messy.KivDlg patched.KivDlg
patch -s patched.KivDlg messy.diff && "$kivdb_binary" fmt data/Messy.KivDlg | cmp - patched.KivDlg && echo "the diff patches Messy into its canonical form"
kivdb fmt --check data/Messy.KivDlg
kivdb fmt data/Messy.KivDlg
kivdb fmt -i data/Messy.KivDlg
kivdb fmt --check data/Messy.KivDlg
cat data/Messy.KivDlg
kivdb fmt data/Commented.KivDlg
kivdb fmt -i data/Commented.KivDlg
head -n 1 data/Commented.KivDlg
# The loss check works in memory: a temporary directory that cannot be
# written changes nothing.
cp examples/Settings.KivDlg settings-copy.KivDlg
TMPDIR=/nonexistent/tmp kivdb fmt --check settings-copy.KivDlg
TMPDIR=/nonexistent/tmp kivdb fmt -i settings-copy.KivDlg
# A grid value the model cannot hold is refused, not rewritten.
kivdb fmt data/Wide.KivDlg

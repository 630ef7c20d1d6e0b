// Uses both installed libraries through the one umbrella header.
#include <kivdb/kivdb.h>

#include <cstdio>

int main() {
    KivString name = GetDLGString(101);
    KivUnicodeString title("Réglages");
    KivDBComponent button;
    button.SetKind(101);
    button.SetTitle(title);
    if (name != "KivDlgPushButton" || button.GetDialogClass() != "KivDlgPushButton" ||
        button.GetTitle() != title) {
        std::puts("unexpected answer from the installed library");
        return 1;
    }
    return 0;
}

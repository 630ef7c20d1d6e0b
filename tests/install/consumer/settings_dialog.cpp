// The Settings dialog as an application writes it around the generated
// code: the members in the class, the creation code in Build, the
// destruction code in the destructor.
#include <kivdb/kivdb.h>

#include <cstdio>
#include <cstring>

class SettingsDialog : public KivDlgDialog {
public:
    explicit SettingsDialog(KivInteractiveApplication* application)
        : KivDlgDialog(application, "Settings", KivDlgWndModal | KivDlgWndOK | KivDlgGridLayout) {}
    ~SettingsDialog() override {
#include "Settings.destructor.inc"
    }
    void Build() {
#include "Settings.code.inc"
    }
    KivDlgEditor* UserName() const { return _UserName; }

private:
#include "Settings.header.inc"
};

int main() {
    auto* dialog = new SettingsDialog(nullptr);
    dialog->Build();
    KivDialog* found = dialog->FindDescendant("UserName");
    const bool ok = found && found == dialog->UserName() && std::strcmp(found->IsA(), "KivDlgEditor") == 0 &&
                    found->GetCallCount("SetMaxCharacterWidth") == 1;
    dialog->Release();
    if (!ok) {
        std::puts("the generated code did not build the Settings dialog");
        return 1;
    }
    return 0;
}

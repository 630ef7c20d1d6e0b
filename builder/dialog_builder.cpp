#include "builder/dialog_builder.h"

#include "builder/dialog_generator.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

KivDialogBuilder::KivDialogBuilder() = default;
KivDialogBuilder::KivDialogBuilder(const KivString& description_name) : description_name_(description_name) {}
KivDialogBuilder::KivDialogBuilder(const KivDialogBuilder& other) = default;
KivDialogBuilder& KivDialogBuilder::operator=(const KivDialogBuilder& other) = default;
KivDialogBuilder::~KivDialogBuilder() = default;

int KivDialogBuilder::Build(KivDialog* parent) {
    if (description_name_.GetLengthInChar() == 0) return 0;
    try {
        KivDBResourceParser reader;
        reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
        if (!reader.LoadDialogResources(description_name_, nullptr)) return 0;
        if (!generator_) generator_ = std::make_shared<KivDBDialogGenerator>();
        KivDBDialog* root = reader.GetDBDialog();
        if (!root) return 1;
        KivDialog* built = generator_->BuildDialogChildren(root, parent);
        root->Release();
        return parent && !built ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

KivDialog* KivDialogBuilder::GetDialog(const KivString& name) const {
    return generator_ ? generator_->GetDialog(name) : nullptr;
}

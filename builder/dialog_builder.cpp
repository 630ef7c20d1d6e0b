#include "builder/dialog_builder.h"

#include "builder/dialog_generator.h"
#include "model/dialog_node.h"
#include "reader/resource_parser.h"

KivDialogBuilder::KivDialogBuilder() = default;
KivDialogBuilder::KivDialogBuilder(const KivString& description_name) : description_name_(description_name) {}
KivDialogBuilder::KivDialogBuilder(const KivDialogBuilder& other) = default;
KivDialogBuilder& KivDialogBuilder::operator=(const KivDialogBuilder& other) = default;
KivDialogBuilder::~KivDialogBuilder() = default;

namespace {

// The builder's own refusals; the reader words every other one.
constexpr const char* kNoName = "No description name";
constexpr const char* kParentOfAnotherClass = "The parent widget is not a ";
constexpr const char* kFailed = "The dialog could not be built";

}  // namespace

int KivDialogBuilder::Build(KivDialog* parent) {
    error_ = "";
    try {
        if (description_name_.GetLengthInChar() == 0) {
            error_ = kNoName;
            return 0;
        }
        KivDBDialog* root = nullptr;
        {
            // The reader, with the text it read, goes before the widgets
            // are made: only the tree is needed to build them.
            KivDBResourceParser reader;
            reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
            if (!reader.LoadDialogResources(description_name_, nullptr)) {
                reader.GetError(error_);
                return 0;
            }
            if (!generator_) generator_ = std::make_shared<KivDBDialogGenerator>();
            root = reader.GetDBDialog();
        }
        if (!root) return 1;
        const bool refused = parent && !generator_->BuildDialogChildren(root, parent);
        const KivString root_class = refused ? root->GetDialogClass() : KivString();
        root->Release();
        if (refused) (error_ = kParentOfAnotherClass).Append(root_class);
        return refused ? 0 : 1;
    } catch (...) {
        try {
            error_ = kFailed;
        } catch (...) {  // no memory even for the words: the answer alone must do
        }
        return 0;
    }
}

int KivDialogBuilder::GetError(KivString& message) const {
    message = error_;
    return error_.GetLengthInChar() > 0 ? 1 : 0;
}

KivDialog* KivDialogBuilder::GetDialog(const KivString& name) const {
    return generator_ ? generator_->GetDialog(name) : nullptr;
}

// A widget's texts and icons, found in its window's catalogs under its key
// with the key words the reader looks up for its kind.
#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "host/widgets.h"
#include "model/kinds.h"
#include "qt/qt_private.h"
#include "reader/catalog_keys.h"

namespace {

bool Ready(KivQtCatalogs& c, bool resource) {
    int& state = resource ? c.resources_state : c.messages_state;
    if (state == 0) {
        const int loaded = resource ? c.resources.LoadRscCatalog(c.name.c_str(), c.path)
                                    : c.messages.LoadMsgCatalog(c.name.c_str(), c.path);
        state = loaded ? 1 : -1;
    }
    return state == 1;
}

QString Lookup(KivQtNode& node, const char* word, bool resource) {
    if (!node.catalogs || !word || !Ready(*node.catalogs, resource)) return {};
    // One key buffer a window: most keys are longer than a short string's room.
    std::string& key = node.catalogs->key;
    key.assign(node.key_prefix).append(word);
    std::string_view text;
    const bool found = resource ? node.catalogs->resources.FindText(key, text)
                                : node.catalogs->messages.FindText(key, text);
    return found ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) : QString();
}

// The key words the toolkit shows, and which of them each kind reads (the
// reader's table, read once into a mask per kind).
enum Word : unsigned { kTitle, kMnemonic, kHelp, kShortHelp, kLongHelp, kAccelerator, kIcon };
constexpr const char* kWords[] = {"Title", "Mnemonic", "Help", "ShortHelp", "LongHelp", "Accelerator", "Icon"};
constexpr int kMostKind = 255;

unsigned WordsOf(int kind) {
    static const std::array<std::uint8_t, kMostKind + 1> reads = [] {
        std::array<std::uint8_t, kMostKind + 1> masks{};
        for (int k = 0; k <= kMostKind; ++k)
            for (int i = 0; i < KivDBCatalogKeyCount(k); ++i)
                for (std::size_t w = 0; w < std::size(kWords); ++w)
                    if (const char* key = KivDBCatalogKeyAt(k, i).word; key && std::string_view(key) == kWords[w])
                        masks[static_cast<std::size_t>(k)] |= static_cast<std::uint8_t>(1u << w);
        return masks;
    }();
    return kind < 0 || kind > kMostKind ? 0u : reads[static_cast<std::size_t>(kind)];
}

// The title where the kind shows it: Qt's own setter for the usual classes
// (a property set by name searches the class's properties first).
void ShowTitle(QObject* object, const char* property, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(object)) label->setText(text);
    else object->setProperty(property, text);
}

// The icon where the kind shows it, by Qt's own setter where there is one.
void ShowIcon(QObject* object, const char* property, const QIcon& icon) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) button->setIcon(icon);
    else if (auto* action = qobject_cast<QAction*>(object)) action->setIcon(icon);
    else object->setProperty(property, icon);
}

QString Read(KivQtNode& node, unsigned words, Word word) {
    return (words >> word) & 1u ? Lookup(node, kWords[word], false) : QString();
}

QString FirstOf(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

// The title as read: without its mnemonic mark, a doubled "&" single.
QString Plain(const QString& title) {
    if (!title.contains(QLatin1Char('&'))) return title;
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&') && i + 1 < title.size()) ++i;
        plain += title[i];
    }
    return plain;
}

// Drawn where the theme has no icon of the name, so that it is seen.
QIcon Placeholder() {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0xe0, 0xe0, 0xe0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0xc0, 0x20, 0x20));
    painter.drawRect(0, 0, 15, 15);
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return QIcon(pixmap);
}

}  // namespace

QString KivQtCatalogText(KivQtNode& node, const char* word) { return Lookup(node, word, false); }

QString KivQtTitle(KivQtNode& node) {
    const unsigned words = WordsOf(node.code);
    QString title = Read(node, words, kTitle);
    const QString mnemonic = Read(node, words, kMnemonic);
    if (mnemonic.isEmpty()) return title;  // a title may mark its own "&"
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    const qsizetype at = title.indexOf(mnemonic.left(1), 0, Qt::CaseInsensitive);
    if (at >= 0) title.insert(at, QLatin1Char('&'));
    return title;
}

void KivQtApplyTexts(KivQtNode& node, std::vector<std::string>& problems) {
    QObject* object = node.object;
    if (!object || !node.kind) return;
    const unsigned words = WordsOf(node.code);
    const QString title = KivQtTitle(node);
    const QString help = Read(node, words, kHelp);
    const QString short_help = Read(node, words, kShortHelp);
    const QString long_help = Read(node, words, kLongHelp);
    auto* widget = qobject_cast<QWidget*>(object);
    // A window's title bar shows no mnemonic (menus are windows to Qt too, and do).
    const bool window = node.code >= kKivKindDocument && node.code <= kKivKindFile;
    const bool untitled = (node.widget->GetStyle() & node.kind->untitled_style) != 0;
    if (node.kind->title_property && !title.isEmpty() && !untitled) {
        ShowTitle(object, node.kind->title_property, window ? Plain(title) : title);
        // A message box's title is its message too, until it is given a text
        // of its own: the catalogs hold no other text of a notify window.
        if (auto* box = qobject_cast<QMessageBox*>(object)) box->setText(Plain(title));
    }
    node.title = title;
    auto* action = widget ? nullptr : qobject_cast<QAction*>(object);
    if (!short_help.isEmpty() || !help.isEmpty()) {
        const QString tip = FirstOf(short_help, help), status = FirstOf(help, short_help);
        if (widget) widget->setToolTip(tip), widget->setStatusTip(status);
        else if (action) action->setToolTip(tip), action->setStatusTip(status);
    }
    if (!long_help.isEmpty() || !help.isEmpty()) {
        const QString whats_this = FirstOf(long_help, help);
        if (widget) widget->setWhatsThis(whats_this);
        else if (action) action->setWhatsThis(whats_this);
    }
    // Qt's accessibility already names a widget by the title it shows and
    // describes it by its tool tip: only what differs is set (each set is
    // an accessibility event).
    if (widget) {
        const bool titled = node.kind->title_property && !title.isEmpty() && !untitled;
        const QString name = FirstOf(Plain(title), short_help);
        if (!titled && !name.isEmpty()) widget->setAccessibleName(name);
        const QString description = FirstOf(long_help, help);
        if (!description.isEmpty() && description != FirstOf(short_help, help)) widget->setAccessibleDescription(description);
    }
    const QString accelerator = Read(node, words, kAccelerator);
    if (!accelerator.isEmpty()) {
        const QKeySequence keys = QKeySequence::fromString(accelerator, QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0] == QKeyCombination(Qt::Key_unknown))
            problems.push_back("accelerator \"" + accelerator.toStdString() + "\" is not a key sequence");
        else
            object->setProperty("shortcut", keys);
    }
    const QString icon_name = (words >> kIcon) & 1u ? Lookup(node, kWords[kIcon], true) : QString();
    if (!icon_name.isEmpty()) {
        // One theme lookup a name, and one placeholder drawn, for the whole window.
        auto [known, added] = node.catalogs->icons.try_emplace(icon_name.toStdString());
        KivQtIcon& icon = known->second;
        if (added) {
            icon.icon = QIcon::fromTheme(icon_name);
            icon.missing = icon.icon.isNull();
            if (icon.missing) icon.icon = Placeholder();
        }
        if (icon.missing)
            problems.push_back("icon \"" + icon_name.toStdString() + "\" is not in the icon theme: a placeholder is shown");
        object->setProperty("kivdbIcon", icon_name);
        if (node.kind->icon_property) ShowIcon(object, node.kind->icon_property, icon.icon);
        else if (auto* label = qobject_cast<QLabel*>(object); label && title.isEmpty())
            label->setPixmap(icon.icon.pixmap(16, 16));
    }
}

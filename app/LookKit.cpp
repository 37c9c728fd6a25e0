#include "app/LookKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quillery {
namespace {

// Marks the root of each tree that has been given a look; holds the QStyle the
// tree uses, or null for the system look. Widgets created later in the tree
// read it (see LateWidgetStyler).
const char *const lookStyleProperty = "_quillery_lookStyle";

// Beside it, on the same roots: the palette of the tree's look, absent for the
// system look.
const char *const lookPaletteProperty = "_quillery_lookPalette";

// On a panel that paints itself: the colours its owner set on it.
const char *const panelColoursProperty = "_quillery_panelColours";

const QString defaultThemePath = QStringLiteral(":/Default.theme");

struct PaletteEntry {
    std::optional<QPalette::ColorGroup> group; // none: every group
    QPalette::ColorRole role;
    QColor colour;
};

struct KitState {
    Look current = Look::SystemDefault;
    QPointer<QStyle> vellmoorStyle;
    QPalette vellmoorPalette;
    std::vector<PaletteEntry> vellmoorPanelEntries;
    // One style object per style key, kept for the run: windows that are not
    // refreshed (open dialogs) still paint with the one they were given.
    QHash<QString, QPointer<QStyle>> stylesByKey;
    bool stylerInstalled = false;
};

KitState &state()
{
    static KitState kitState;
    return kitState;
}

struct Theme {
    QString styleKey = QStringLiteral("Fusion");
    std::vector<PaletteEntry> entries;
    // Colours for the widgets on a panel that paints itself (lines "Panel.<...>").
    std::vector<PaletteEntry> panelEntries;
};

std::optional<QPalette::ColorRole> roleNamed(const QString &name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || value < 0 || value >= QPalette::NColorRoles || value == QPalette::NoRole)
        return std::nullopt;
    return static_cast<QPalette::ColorRole>(value);
}

std::optional<QPalette::ColorGroup> groupNamed(const QString &name)
{
    if (name == QLatin1String("Active"))
        return QPalette::Active;
    if (name == QLatin1String("Inactive"))
        return QPalette::Inactive;
    if (name == QLatin1String("Disabled"))
        return QPalette::Disabled;
    return std::nullopt;
}

// "#rrggbb". Checked by hand: a regular expression would load and compile
// the pattern engine at start-up for this one test.
bool isHexColour(const QString &value)
{
    if (value.size() != 7 || value.front() != u'#')
        return false;
    return std::all_of(value.begin() + 1, value.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// Reads the theme text; any line it does not understand makes the whole theme
// invalid, so a damaged file never gives a half-applied look.
std::optional<Theme> parseTheme(const QString &text)
{
    Theme theme;
    bool anySetting = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return std::nullopt;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();

        if (key == QLatin1String("style")) {
            if (!QStyleFactory::keys().contains(value, Qt::CaseInsensitive))
                return std::nullopt;
            theme.styleKey = value;
            anySetting = true;
            continue;
        }

        PaletteEntry entry{};
        static const QString panelPrefix = QStringLiteral("Panel.");
        const bool forPanel = key.startsWith(panelPrefix);
        QString roleName = forPanel ? key.mid(panelPrefix.size()) : key;
        const qsizetype dot = roleName.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            entry.group = groupNamed(roleName.left(dot));
            if (!entry.group)
                return std::nullopt;
            roleName = roleName.mid(dot + 1);
        }
        const auto role = roleNamed(roleName);
        if (!role || !isHexColour(value))
            return std::nullopt;
        entry.role = *role;
        entry.colour = QColor::fromString(value);
        (forPanel ? theme.panelEntries : theme.entries).push_back(entry);
        anySetting = true;
    }
    if (!anySetting)
        return std::nullopt;
    return theme;
}

// The chosen style with one change: Fusion outlines check boxes, radio buttons
// and fields in a shade darker than the window, which vanishes on dark themes,
// so they get a frame in the palette's Light colour on top (a focused field
// keeps Fusion's highlight instead).
class VellmoorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit && !(option->state & State_HasFocus)) {
            drawFieldFrame(option, painter);
            return;
        }
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Light), 1.0));
        painter->setBrush(Qt::NoBrush);
        const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(frame);
        else
            painter->drawRoundedRect(frame, 1.5, 1.5);
        painter->restore();
    }

private:
    // Over Fusion's own outline, in the same place.
    static void drawFieldFrame(const QStyleOption *option, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(0.5, 0.5);
        painter->setPen(option->palette.color(QPalette::Light));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0, 0, -1, -1), 2, 2);
        painter->restore();
    }
};

QStyle *styleForKey(const QString &key)
{
    QPointer<QStyle> &cached = state().stylesByKey[key.toLower()];
    if (!cached) {
        QStyle *base = QStyleFactory::create(key);
        if (!base)
            return nullptr;
        auto *style = new VellmoorStyle(base); // takes ownership of base
        style->setObjectName(QStringLiteral("Vellmoor"));
        style->setParent(qApp);
        cached = style;
    }
    return cached;
}

void applyEntries(QPalette &palette, const std::vector<PaletteEntry> &entries)
{
    // Colours for every state first, so per-state lines win whatever their order.
    for (const PaletteEntry &entry : entries)
        if (!entry.group)
            palette.setColor(QPalette::All, entry.role, entry.colour);
    for (const PaletteEntry &entry : entries)
        if (entry.group)
            palette.setColor(*entry.group, entry.role, entry.colour);
}

QPalette paletteFor(const Theme &theme, const QStyle &style)
{
    QPalette palette = style.standardPalette();
    // Mark every colour as set, so roles the theme leaves out come from the
    // style and never from whatever palette the window would inherit.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    applyEntries(palette, theme.entries);
    return palette;
}

QStyle *styleOfLook(Look look) { return look == Look::Vellmoor ? state().vellmoorStyle.data() : nullptr; }

// The root of the tree `widget` belongs to: the nearest marked ancestor, looking
// through pop-ups (menus, combo lists) but not past another window.
QWidget *treeRootOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(lookStyleProperty).isValid())
            return w;
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return nullptr;
    }
    return nullptr;
}

// A pop-up window, or an item view inside one (a combo box's list). Qt gives a
// combo's pop-up the application's menu colours whenever it builds or restyles
// it, and the list inside takes them over, so these get the look's palette
// themselves.
bool needsOwnPalette(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return window && window->windowType() == Qt::Popup
        && (widget == window || qobject_cast<const QAbstractItemView *>(widget));
}

// A widget style does not pass to children created later (cell editors, combo
// lists, widgets added after a refresh); this gives them the style of their tree
// when they are first polished.
class LateWidgetStyler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QWidget *root = treeRootOf(widget);
            if (!root)
                return QObject::eventFilter(watched, event);
            auto *style = qobject_cast<QStyle *>(root->property(lookStyleProperty).value<QObject *>());
            if (style && !widget->testAttribute(Qt::WA_SetStyle))
                widget->setStyle(style);
            const QVariant palette = root->property(lookPaletteProperty);
            if (palette.isValid() && needsOwnPalette(widget))
                widget->setPalette(palette.value<QPalette>());
        }
        return QObject::eventFilter(watched, event);
    }
};

void installLateWidgetStyler()
{
    if (state().stylerInstalled || !qApp)
        return;
    qApp->installEventFilter(new LateWidgetStyler(qApp));
    state().stylerInstalled = true;
}

class TreeRefresher {
public:
    TreeRefresher(QStyle *style, QPalette palette)
        : m_style(style)
        , m_palette(std::move(palette))
    {
    }

    // `root` is a window or a pop-up: palettes do not pass into child windows,
    // so each of them gets the palette itself.
    void refreshRoot(QWidget *root)
    {
        if (m_visited.contains(root))
            return;
        root->setProperty(lookStyleProperty, QVariant::fromValue<QObject *>(m_style));
        root->setProperty(lookPaletteProperty, m_style ? QVariant::fromValue(m_palette) : QVariant());
        root->setPalette(m_palette);
        refreshWidget(root);
    }

private:
    void refreshWidget(QWidget *widget)
    {
        m_visited.insert(widget);
        widget->setStyle(m_style);
        const QVariant panelColours = widget->property(panelColoursProperty);
        if (panelColours.isValid()) {
            QPalette colours = panelColours.value<QPalette>();
            if (m_style)
                applyEntries(colours, state().vellmoorPanelEntries);
            widget->setPalette(colours);
        }
        const QObjectList children = widget->children();
        for (QObject *child : children) {
            if (!child->isWidgetType())
                continue;
            auto *childWidget = static_cast<QWidget *>(child);
            if (!childWidget->isWindow()) {
                if (needsOwnPalette(childWidget))
                    childWidget->setPalette(m_palette);
                refreshWidget(childWidget);
            } else if (childWidget->windowType() == Qt::Popup)
                refreshRoot(childWidget);
            // Other child windows (dialogs) keep their look.
        }
        // Menus need not be children of their bar, so follow the actions too.
        if (qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget)) {
            const QList<QAction *> actions = widget->actions();
            for (QAction *action : actions)
                if (QMenu *menu = action->menu())
                    refreshRoot(menu);
        }
    }

    QStyle *m_style;
    QPalette m_palette;
    QSet<QWidget *> m_visited;
};

} // namespace

bool LookKit::makeCurrent(Look look) { return makeCurrent(look, defaultThemePath); }

bool LookKit::makeCurrent(Look look, const QString &themePath)
{
    if (look == Look::SystemDefault) {
        state().current = Look::SystemDefault;
        return true;
    }
    QFile file(themePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto theme = parseTheme(QString::fromUtf8(file.readAll()));
    if (!theme)
        return false;
    QStyle *style = styleForKey(theme->styleKey);
    if (!style)
        return false;
    KitState &kit = state();
    kit.vellmoorStyle = style;
    kit.vellmoorPalette = paletteFor(*theme, *style);
    kit.vellmoorPanelEntries = theme->panelEntries;
    kit.current = Look::Vellmoor;
    return true;
}

void LookKit::keepPanelColours(QWidget *panel)
{
    panel->setProperty(panelColoursProperty, QVariant::fromValue(panel->palette()));
}

Look LookKit::current() { return state().current; }

void LookKit::updateComponentTree(QWidget *window)
{
    if (!window)
        return;
    installLateWidgetStyler();
    const Look look = state().current;
    // The system look is the toolkit's own: no style or palette of ours, so the
    // tree follows the application again and nothing of Vellmoor is left over.
    TreeRefresher refresher(styleOfLook(look), look == Look::Vellmoor ? state().vellmoorPalette : QPalette());
    refresher.refreshRoot(window);
    if (QLayout *layout = window->layout())
        layout->activate();
    window->update();
}

} // namespace quillery

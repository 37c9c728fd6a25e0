// Creation of the main window's widgets and menus, and the option state they show.
#include "app/BatchGUI.h"
#include "app/OverrideMenus.h"
#include "app/Pictures.h"
#include "table/OneLineText.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <span>

namespace quillery {

namespace {

// Table entry that names a widget or action for the creation loops: they build the object, set its
// object name and text, then store it into the window through `member`. One loop per kind can then
// fill every pointer its table lists.
template <typename W>
struct Named {
    // Pointer to the BatchGUI field that receives the new object; in the menu tables a null one
    // marks a separator and the entry's strings go unused.
    W *BatchGUI::*member;
    const char *name;
    const char *text;
};

// Each label gets the window as parent; the leading and trailing spaces in the texts are kept as
// written and act as padding beside the fields.
constexpr Named<QLabel> textLabels[] = {
    {&BatchGUI::jlblScene, "jlblScene", "  Scene File"},
    {&BatchGUI::jlblRD, "jlblRD", "  Render to"},
    {&BatchGUI::jlblCamera, "jlblCamera", "  Camera"},
    {&BatchGUI::jlblFrames, "jlblFrames", "  Frames"},
    {&BatchGUI::jlblFramesStart, "jlblFramesStart", "Start "},
    {&BatchGUI::jlblFramesEnd, "jlblFramesEnd", "End "},
    {&BatchGUI::jlblRenderExe, "jlblRenderExe", "  Render exe"},
    {&BatchGUI::jlblTask, "jlblTask", "  Completion Task "},
    {&BatchGUI::jlblTaskOpen, "jlblTaskOpen", " File to open"},
};

constexpr Named<QLineEdit> mainFields[] = {
    {&BatchGUI::jtfScene, "jtfScene", ""},       {&BatchGUI::jtfRD, "jtfRD", ""},
    {&BatchGUI::jtfCamera, "jtfCamera", ""},     {&BatchGUI::jtfstartFrame, "jtfstartFrame", ""},
    {&BatchGUI::jtfendFrame, "jtfendFrame", ""}, {&BatchGUI::jtfRenderExe, "jtfRenderExe", ""},
    {&BatchGUI::jtfTaskOpen, "jtfTaskOpen", ""},
};

// The row editor's fields; createWidgets parents them to the hidden partsShelf rather than to the
// window, so they stay out of the main layout until an editor dialog takes them.
constexpr Named<QLineEdit> editorFields[] = {
    {&BatchGUI::jtfSceneEdit, "jtfSceneEdit", ""},
    {&BatchGUI::jtfCameraEdit, "jtfCameraEdit", ""},
    {&BatchGUI::jtfstartFrameEdit, "jtfstartFrameEdit", ""},
    {&BatchGUI::jtfendFrameEdit, "jtfendFrameEdit", ""},
    {&BatchGUI::jtfRDEdit, "jtfRDEdit", ""},
};

// Buttons without text show the open-folder picture.
constexpr Named<QPushButton> mainButtons[] = {
    {&BatchGUI::jbtOpenScene, "jbtOpenScene", ""},
    {&BatchGUI::jbtOpenRD, "jbtOpenRD", ""},
    {&BatchGUI::jbtOpenRenderExe, "jbtOpenRenderExe", ""},
    {&BatchGUI::jbtTaskOpen, "jbtTaskOpen", ""},
    {&BatchGUI::jbtAddLine, "jbtAddLine", "Add Render Line"},
    {&BatchGUI::jbtTableMoveUp, "jbtTableMoveUp", " Move up "},
    {&BatchGUI::jbtTableMoveDown, "jbtTableMoveDown", " Move down "},
    {&BatchGUI::jbtTableFillUp, "jbtTableFillUp", " Fill up "},
    {&BatchGUI::jbtTableFillDown, "jbtTableFillDown", " Fill down "},
    {&BatchGUI::jbtTableEdit, "jbtTableEdit", " Edit "},
    {&BatchGUI::jbtTableDelete, "jbtTableDelete", " Delete "},
    {&BatchGUI::jbtCreate, "jbtCreate", "Create Batch Script"},
    {&BatchGUI::jbtCreateTest, "jbtCreateTest", "Create Test Script"},
};

// Save and Cancel carry text; the two browse buttons get the open-folder picture like the main
// ones.
constexpr Named<QPushButton> editorButtons[] = {
    {&BatchGUI::jbtEditScene, "jbtEditScene", ""},
    {&BatchGUI::jbtEditRD, "jbtEditRD", ""},
    {&BatchGUI::jbtEditSave, "jbtEditSave", "Save"},
    {&BatchGUI::jbtEditCancel, "jbtEditCancel", "Cancel"},
};

// Plain menu items; a null member stands for a separator.
constexpr Named<QAction> fileItems[] = {
    {&BatchGUI::fileMenuNew, "fileMenuNew", "&New Script"},
    {&BatchGUI::fileMenuOpen, "fileMenuOpen", "&Open Script"},
    {&BatchGUI::fileMenuAdd, "fileMenuAdd", "&Add to Script"},
    {nullptr, nullptr, nullptr},
    {&BatchGUI::fileMenuCreate, "fileMenuCreate", "Create &Batch Script"},
    {&BatchGUI::fileMenuCreateTest, "fileMenuCreateTest", "Create &Test Script"},
    {nullptr, nullptr, nullptr},
    {&BatchGUI::fileMenuExit, "fileMenuExit", "E&xit"},
};

// Plain, non-checkable items in no group, so the Theme menu shows no current choice.
constexpr Named<QAction> themeItems[] = {
    {&BatchGUI::editMenuLook0, "editMenuLook0", "&Vellmoor"},
    {&BatchGUI::editMenuLook1, "editMenuLook1", "System &Default"},
};

constexpr Named<QAction> helpItems[] = {
    {&BatchGUI::helpMenuAbout, "helpMenuAbout", "&About"},
    {&BatchGUI::helpMenuWebsite, "helpMenuWebsite", "&Update"},
    {&BatchGUI::helpMenuDonate, "helpMenuDonate", "&Donate"},
    {&BatchGUI::helpMenuForum, "helpMenuForum", "&Forum"},
};

// Return and Enter press the focused button, as in other desktop programs. Qt
// does that only for "auto default" buttons, which in a dialog also become the
// button that Return in a field presses; the row editor keeps that for Save.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    // Acts only on a key press of Return or Enter aimed at a button with no modifier except the
    // keypad one (keypad Enter carries KeypadModifier, so it still counts). Shift+Return, other
    // keys and other events go on to the base filter unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!enter || !button || (key->modifiers() & ~Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        // Holding the key down presses once.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        // The key is consumed even when repeating or when the button is disabled, so the button
        // never also handles it itself.
        return true;
    }
};

// Creates the menu with `owner` as parent but does not put it anywhere; each caller adds it to the
// bar or to a parent menu.
QMenu *addMenu(QWidget *owner, const char *name, const char *text)
{
    auto *menu = new QMenu(QString::fromUtf8(text), owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Appends a checkable item to `menu` and puts it in `group`; a QActionGroup is exclusive by
// default, so checking one item unchecks the others.
QAction *addRadioItem(QMenu *menu, QActionGroup *group, const char *name, const char *text)
{
    QAction *item = menu->addAction(QString::fromUtf8(text));
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

} // namespace

// Runs first in the constructor: the layout, menus, renderer probe and handler wiring all use the
// pointers set here. Main widgets get the window as parent; the editor's widgets and the About
// picture go on the hidden shelf.
void BatchGUI::createWidgets()
{
    logoImage = loadPicture(QStringLiteral(":/images/logo.png"));
    bannerImage = loadPicture(QStringLiteral(":/images/banner-qy.png"));
    iconOpen = loadPicture(QStringLiteral(":/images/iconOpen.png"));

    // Hidden, so anything parked on it is never drawn inside the main window.
    partsShelf = new QWidget(this);
    partsShelf->setObjectName(QStringLiteral("partsShelf"));
    partsShelf->hide();

    jlblBanner = new QLabel(this);
    jlblBanner->setObjectName(QStringLiteral("jlblBanner"));
    jlblBanner->setPixmap(bannerImage);
    // Created empty; it gets its picture only when the first About box opens.
    jlblaboutImage = new QLabel(partsShelf);
    jlblaboutImage->setObjectName(QStringLiteral("jlblaboutImage"));
    // Its picture is the largest of all and shows only in the About box, so it
    // is decoded when the first box opens rather than at start-up.

    for (const auto &l : textLabels) {
        this->*l.member = new QLabel(QString::fromUtf8(l.text), this);
        (this->*l.member)->setObjectName(QString::fromLatin1(l.name));
    }
    // Shared by the main and editor field tables; only the parent differs.
    const auto makeFields = [this](std::span<const Named<QLineEdit>> entries, QWidget *parent) {
        for (const auto &f : entries) {
            auto *field = new QLineEdit(parent);
            field->setObjectName(QString::fromLatin1(f.name));
            keepToOneLine(field);
            this->*f.member = field;
        }
    };
    makeFields(mainFields, this);
    makeFields(editorFields, partsShelf);
    // One filter object, owned by the window, serves every button built below.
    auto *enterPresses = new EnterPressesButton(this);
    const auto makeButtons = [this, enterPresses](std::span<const Named<QPushButton>> entries,
                                                  QWidget *parent) {
        for (const auto &b : entries) {
            auto *button = new QPushButton(QString::fromUtf8(b.text), parent);
            button->setObjectName(QString::fromLatin1(b.name));
            // In a dialog Qt would make the first button the default one, and
            // Return in any field would then press it (the scene chooser).
            button->setAutoDefault(false);
            button->installEventFilter(enterPresses);
            if (!*b.text) {
                button->setIcon(iconOpen);
                // At the picture's own size: the style's default would scale it down.
                button->setIconSize(iconOpen.deviceIndependentSize().toSize());
            }
            this->*b.member = button;
        }
    };
    makeButtons(mainButtons, this);
    makeButtons(editorButtons, partsShelf);

    jcbTask = new QComboBox(this);
    jcbTask->setObjectName(QStringLiteral("jcbTask"));
    jcbTask->setEditable(false);
    jcbTask->addItems({QStringLiteral("Nothing (pause)"), QStringLiteral("Open file"),
                       QStringLiteral("Logoff"), QStringLiteral("Shutdown")});
    // Selects the pause entry before wireHandlers has connected ListenerTaskSelect, so no handler
    // runs here.
    jcbTask->setCurrentIndex(int(TaskIndex::Pause));
    // That is why the file field and its button are disabled by hand to match the pause choice;
    // after wiring, ListenerTaskSelect keeps them in step.
    jtfTaskOpen->setEnabled(false);
    jbtTaskOpen->setEnabled(false);
}

// Builds the menu bar: File, Edit (with the log and theme submenus), one override submenu per
// option, then Help. The override item lists filled here are what wireHandlers connects and what
// overrideItem and showOverride index.
void BatchGUI::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    const auto addItems = [this](QMenu *menu, std::span<const Named<QAction>> entries) {
        for (const auto &i : entries) {
            if (!i.member) {
                menu->addSeparator();
                continue;
            }
            QAction *item = menu->addAction(QString::fromUtf8(i.text));
            item->setObjectName(QString::fromLatin1(i.name));
            this->*i.member = item;
        }
    };

    fileMenu = addMenu(this, "fileMenu", "&File");
    addItems(fileMenu, fileItems);
    bar->addMenu(fileMenu);

    editMenu = addMenu(this, "editMenu", "&Edit");
    editMenuClear = editMenu->addAction(QStringLiteral("Cle&ar"));
    editMenuClear->setObjectName(QStringLiteral("editMenuClear"));
    editMenuLog = addMenu(editMenu, "editMenuLog", "Create Render Logs");
    logGroup = new QActionGroup(this);
    logGroup->setObjectName(QStringLiteral("logGroup"));
    // "On" is listed above "Off", but "Off" joins the group first.
    editMenuLogOn = new QAction(QStringLiteral("On"), editMenuLog);
    editMenuLogOn->setObjectName(QStringLiteral("editMenuLogOn"));
    editMenuLogOn->setCheckable(true);
    editMenuLogOff = addRadioItem(editMenuLog, logGroup, "editMenuLogOff", "Off");
    logGroup->addAction(editMenuLogOn);
    editMenuLog->insertAction(editMenuLogOff, editMenuLogOn);
    // Off starts checked, so renderOptions reports render logs as off until the user picks On.
    editMenuLogOff->setChecked(true);
    editMenu->addMenu(editMenuLog);
    editMenuLook = addMenu(editMenu, "editMenuLook", "&Theme");
    addItems(editMenuLook, themeItems);
    editMenu->addMenu(editMenuLook);
    bar->addMenu(editMenu);

    overMenu = addMenu(this, "overMenu", "Ove&rrides");
    forEachOverrideSubmenu([this](const auto &submenu) {
        OverrideMenu &built = overrideMenus[std::size_t(submenu.option)];
        built.menu = addMenu(overMenu, submenu.menuField, submenu.menuText);
        built.group = new QActionGroup(this);
        built.group->setObjectName(QString::fromLatin1(submenu.groupField));
        for (const auto &choice : submenu.choices)
            built.items.append(addRadioItem(built.menu, built.group, choice.objectName, choice.label));
        // Each submenu starts on its first item, the "No override" entry, matching the override's
        // own no-override value in `options`.
        built.items.first()->setChecked(true);
        overMenu->addMenu(built.menu);
    });
    bar->addMenu(overMenu);

    helpMenu = addMenu(this, "helpMenu", "&Help");
    addItems(helpMenu, helpItems);
    bar->addMenu(helpMenu);
}

// Bounds-checked lookup: for a submenu of four items, index 4 or -1 gives null instead of an item.
QAction *BatchGUI::overrideItem(OverrideOption option, int index) const
{
    const QList<QAction *> &items = overrideMenus[std::size_t(option)].items;
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

// Maps the option's current value to its menu index with choiceIndex and checks that item.
// setChecked emits toggled, not triggered, so the storing handlers wired in wireHandlers do not
// run; the exclusive group unchecks the previously checked item.
void BatchGUI::showOverride(OverrideOption option)
{
    forEachOverrideSubmenu([this, option](const auto &submenu) {
        if (submenu.option == option)
            overrideItem(option, choiceIndex(submenu.choices, options.*submenu.field))->setChecked(true);
    });
}

// Starts from the stored options, then overwrites the log flag and renderer path with what the
// menu and field show now, so those two fields of `options` never reach the result.
RenderOptions BatchGUI::renderOptions() const
{
    RenderOptions current = options;
    current.renderLogs = editMenuLogOn->isChecked();
    current.renderExe = jtfRenderExe->text();
    return current;
}

CompletionTask BatchGUI::completionTask() const
{
    // Casts the combo index straight to TaskIndex, so the entries added in createWidgets must stay
    // in TaskIndex order.
    return {TaskIndex(jcbTask->currentIndex()), jtfTaskOpen->text()};
}

} // namespace quillery

#pragma once
// The main window. It owns every widget and all option state; the command
// handlers (the Listener* slots) read and write them directly. Their bodies
// live beside the area they belong to: app/FileCommands.cpp, app/TableCommands.cpp,
// app/RowEditor.cpp, app/BrowseButtons.cpp, app/HelpLinks.cpp.

#include "app/OverrideMenus.h"
#include "script/JobData.h"

#include <QList>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace quillery {

class Dialogs;
class JobTableModel;
class customTable;
class LeftDotRenderer;
struct ScriptReadResult;
enum class Look;

class BatchGUI : public QMainWindow {
    Q_OBJECT
public:
    using PathExists = std::function<bool(const QString &path)>;

    // `pathExists` answers the renderer probe; by default it asks the file system.
    explicit BatchGUI(Dialogs &dialogs, PathExists pathExists = {}, QWidget *parent = nullptr);
    ~BatchGUI() override;

    // Ends the process (File > Exit, closing the window). Tests replace it.
    std::function<void(int status)> exitProcess;

    // ---- Option state. The four overrides live here, each holding its own
    // "no override" value; the render-log choice and the renderer path live in
    // their widgets, and renderOptions() takes them from there.
    RenderOptions options;
    // Row editor state: false while the editor is open; the row it opened on.
    bool editEnabled = true;
    int selectedRow = 0;
    static constexpr int padX = 10;
    static constexpr int padY = 3;

    // What the script core reads, taken from the widgets at this moment.
    RenderOptions renderOptions() const;
    CompletionTask completionTask() const;

    // ---- Operations
    void clearEverything();
    void clearFields();
    // The capital G is the design's name for the script writer; keep it.
    void GenerateScript(ScriptMode mode);
    void openScript();
    // Puts what the script reader found into the table, fields, overrides and task.
    void applyReadResult(const ScriptReadResult &result);
    // Makes `look` current and refreshes, repaints, lays out and packs this window.
    // False when the look could not be made current (the window is left as it was).
    bool switchLook(Look look);
    // Gives the window the preferred size of its content, keeping its top-left
    // corner; the user cannot resize it.
    void pack();
    // "Quillery v" and the version, then " - " and the maker's name.
    static QString windowTitleText();
    // Start-up's settings for the new window, before it is shown: title, 600 x 700
    // centred on the screen, not resizable, icon, then the kit look (which packs it).
    void prepareForShow();
    void setLogo(QWidget *window) const;
    // The radio item at `index` (menu order, "No override" first) of the option's submenu.
    QAction *overrideItem(OverrideOption option, int index) const;
    // Checks the radio item that stores the option's current value, "No override"
    // when none does. Runs no handler.
    void showOverride(OverrideOption option);

    Dialogs &dialogs() const { return m_dialogs; }

    // ---- Menus
    QMenu *fileMenu = nullptr, *editMenu = nullptr, *editMenuLog = nullptr, *editMenuLook = nullptr;
    QMenu *overMenu = nullptr, *helpMenu = nullptr;
    QAction *fileMenuNew = nullptr, *fileMenuOpen = nullptr, *fileMenuAdd = nullptr;
    QAction *fileMenuCreate = nullptr, *fileMenuCreateTest = nullptr, *fileMenuExit = nullptr;
    QAction *editMenuClear = nullptr, *editMenuLogOn = nullptr, *editMenuLogOff = nullptr;
    QAction *editMenuLook0 = nullptr, *editMenuLook1 = nullptr;
    QAction *helpMenuAbout = nullptr, *helpMenuWebsite = nullptr, *helpMenuDonate = nullptr;
    QAction *helpMenuForum = nullptr;
    QActionGroup *logGroup = nullptr;
    OverrideMenus overrideMenus;

    // ---- Pictures
    QPixmap logoImage, bannerImage, iconOpen;
    QLabel *jlblBanner = nullptr, *jlblaboutImage = nullptr;

    // ---- Labels, fields, buttons of the main window
    QLabel *jlblScene = nullptr, *jlblRD = nullptr, *jlblCamera = nullptr, *jlblFrames = nullptr;
    QLabel *jlblFramesStart = nullptr, *jlblFramesEnd = nullptr, *jlblRenderExe = nullptr;
    QLabel *jlblTask = nullptr, *jlblTaskOpen = nullptr;
    QLineEdit *jtfScene = nullptr, *jtfRD = nullptr, *jtfCamera = nullptr;
    QLineEdit *jtfstartFrame = nullptr, *jtfendFrame = nullptr;
    QLineEdit *jtfRenderExe = nullptr, *jtfTaskOpen = nullptr;
    QPushButton *jbtOpenScene = nullptr, *jbtOpenRD = nullptr, *jbtOpenRenderExe = nullptr;
    QPushButton *jbtTaskOpen = nullptr, *jbtAddLine = nullptr;
    QPushButton *jbtTableMoveUp = nullptr, *jbtTableMoveDown = nullptr, *jbtTableFillUp = nullptr;
    QPushButton *jbtTableFillDown = nullptr, *jbtTableEdit = nullptr, *jbtTableDelete = nullptr;
    QPushButton *jbtCreate = nullptr, *jbtCreateTest = nullptr;
    QComboBox *jcbTask = nullptr;

    // ---- Row editor widgets: made once, moved into each new editor dialog.
    QLineEdit *jtfSceneEdit = nullptr, *jtfCameraEdit = nullptr, *jtfstartFrameEdit = nullptr;
    QLineEdit *jtfendFrameEdit = nullptr, *jtfRDEdit = nullptr;
    QPushButton *jbtEditScene = nullptr, *jbtEditRD = nullptr, *jbtEditSave = nullptr;
    QPushButton *jbtEditCancel = nullptr;
    QPointer<QDialog> rowEditor; // the open editor, if any
    // Hidden home of the widgets that dialogs share (the row editor's fields and
    // buttons, the About picture) while no dialog holds them.
    QWidget *partsShelf = nullptr;
    QPersistentModelIndex editedRow; // follows the edited job through moves

    // ---- Job table
    JobTableModel *tableModel = nullptr;
    customTable *table = nullptr;
    LeftDotRenderer *leftDotRenderer = nullptr;

public slots:
    // File and script commands
    void ListenerFileNew();
    void ListenerFileOpen();
    void ListenerFileAdd();
    void ListenerFileExit();
    void ListenerEditClear();
    void ListenerCreate();
    void ListenerCreateTest();
    // Theme
    void ListenerEditLook0();
    void ListenerEditLook1();
    // Completion task box
    void ListenerTaskSelect();
    // Table commands
    void ListenerAddLine();
    void ListenerTableMoveUp();
    void ListenerTableMoveDown();
    void ListenerTableFillUp();
    void ListenerTableFillDown();
    void ListenerTableDelete();
    // Row editor
    void ListenerTableEdit();
    void ListenerEditSave();
    void ListenerEditCancel();
    // Browse buttons
    void ListenerOpenScene();
    void ListenerOpenRenderExe();
    void ListenerOpenRD();
    void ListenerTaskOpen();
    void ListenerEditScene();
    void ListenerEditRD();
    // Help
    void ListenerHelpAbout();
    void ListenerHelpWebsite();
    void ListenerHelpDonate();
    void ListenerHelpForum();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Widget creation, menus with their groups and starting selections.
    void createWidgets();
    void createMenus();
    // Window assembly.
    void layoutWindow();
    QWidget *createJobEntryBlock();
    QWidget *createRendererRow();
    void createJobTable();
    QWidget *createTableBlock();
    QWidget *createCompletionBlock();
    void detectRenderer(const PathExists &pathExists);
    void wireHandlers();
    // Row editor: ends edit mode and disposes the open editor.
    void closeRowEditor();

    Dialogs &m_dialogs;
};

} // namespace quillery

// Window assembly: layout, job table, renderer detection and handler wiring;
// the window's start-up settings and the look switch.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "app/EqualGridLayout.h"
#include "app/LookKit.h"
#include "app/OverrideMenus.h"
#include "table/JobTableModel.h"
#include "table/LeftDotRenderer.h"
#include "table/customTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quillery {

namespace {

// Newest Maya last: the last one found wins, and for one version the
// "Program Files" install wins over the "(x86)" one.
constexpr const char *rendererCandidates[] = {
    R"(C:\Program Files (x86)\Autodesk\Maya2009\bin\Render.exe)",
    R"(C:\Program Files\Autodesk\Maya2009\bin\Render.exe)",
    R"(C:\Program Files (x86)\Autodesk\Maya2010\bin\Render.exe)",
    R"(C:\Program Files\Autodesk\Maya2010\bin\Render.exe)",
    R"(C:\Program Files (x86)\Autodesk\Maya2011\bin\Render.exe)",
    R"(C:\Program Files\Autodesk\Maya2011\bin\Render.exe)",
    R"(C:\Program Files (x86)\Autodesk\Maya2012\bin\Render.exe)",
    R"(C:\Program Files\Autodesk\Maya2012\bin\Render.exe)",
};

constexpr int columnWidths[ColumnCount] = {180, 80, 30, 30, 200, 60};
constexpr QSize startSize{600, 700};

// Gap that a flow panel keeps around and between its children.
constexpr int flowGap = 5;

QWidget *namedPanel(const char *name)
{
    auto *panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// Five regions: north and south span the width at their preferred heights,
// west and east keep their preferred widths, the centre takes the rest.
struct Regions {
    QWidget *north = nullptr;
    QWidget *west = nullptr;
    QWidget *center = nullptr;
    QWidget *east = nullptr;
    QWidget *south = nullptr;
};

QWidget *borderPanel(const char *name, const Regions &regions, int hgap = 0, int vgap = 0)
{
    QWidget *panel = namedPanel(name);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(hgap);
    grid->setVerticalSpacing(vgap);
    if (regions.north)
        grid->addWidget(regions.north, 0, 0, 1, 3);
    if (regions.west)
        grid->addWidget(regions.west, 1, 0);
    if (regions.center)
        grid->addWidget(regions.center, 1, 1);
    if (regions.east)
        grid->addWidget(regions.east, 1, 2);
    if (regions.south)
        grid->addWidget(regions.south, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    return panel;
}

// Children side by side at their preferred sizes, centred.
QWidget *flowPanel(const char *name, std::initializer_list<QWidget *> children)
{
    QWidget *panel = namedPanel(name);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(flowGap, flowGap, flowGap, flowGap);
    row->setSpacing(flowGap);
    row->addStretch();
    for (QWidget *child : children)
        row->addWidget(child, 0, Qt::AlignCenter);
    row->addStretch();
    return panel;
}

QWidget *gridPanel(const char *name, int rows, int columns, std::initializer_list<QWidget *> cells)
{
    QWidget *panel = namedPanel(name);
    auto *grid = new EqualGridLayout(panel, rows, columns, BatchGUI::padX, BatchGUI::padY);
    for (QWidget *cell : cells) {
        if (cell)
            grid->addWidget(cell);
        else
            grid->addEmptyCell();
    }
    return panel;
}

struct ActionWire {
    QAction *BatchGUI::*item;
    void (BatchGUI::*handler)();
};

struct ButtonWire {
    QPushButton *BatchGUI::*button;
    void (BatchGUI::*handler)();
};

// The create pair share one handler between the File menu and the button.
constexpr ActionWire actionWires[] = {
    {&BatchGUI::fileMenuNew, &BatchGUI::ListenerFileNew},
    {&BatchGUI::fileMenuOpen, &BatchGUI::ListenerFileOpen},
    {&BatchGUI::fileMenuAdd, &BatchGUI::ListenerFileAdd},
    {&BatchGUI::fileMenuExit, &BatchGUI::ListenerFileExit},
    {&BatchGUI::editMenuClear, &BatchGUI::ListenerEditClear},
    {&BatchGUI::editMenuLook0, &BatchGUI::ListenerEditLook0},
    {&BatchGUI::editMenuLook1, &BatchGUI::ListenerEditLook1},
    {&BatchGUI::helpMenuAbout, &BatchGUI::ListenerHelpAbout},
    {&BatchGUI::helpMenuWebsite, &BatchGUI::ListenerHelpWebsite},
    {&BatchGUI::helpMenuDonate, &BatchGUI::ListenerHelpDonate},
    {&BatchGUI::helpMenuForum, &BatchGUI::ListenerHelpForum},
    {&BatchGUI::fileMenuCreate, &BatchGUI::ListenerCreate},
    {&BatchGUI::fileMenuCreateTest, &BatchGUI::ListenerCreateTest},
};

constexpr ButtonWire buttonWires[] = {
    {&BatchGUI::jbtOpenScene, &BatchGUI::ListenerOpenScene},
    {&BatchGUI::jbtOpenRD, &BatchGUI::ListenerOpenRD},
    {&BatchGUI::jbtAddLine, &BatchGUI::ListenerAddLine},
    {&BatchGUI::jbtOpenRenderExe, &BatchGUI::ListenerOpenRenderExe},
    {&BatchGUI::jbtTableMoveUp, &BatchGUI::ListenerTableMoveUp},
    {&BatchGUI::jbtTableMoveDown, &BatchGUI::ListenerTableMoveDown},
    {&BatchGUI::jbtTableFillDown, &BatchGUI::ListenerTableFillDown},
    {&BatchGUI::jbtTableFillUp, &BatchGUI::ListenerTableFillUp},
    {&BatchGUI::jbtTableEdit, &BatchGUI::ListenerTableEdit},
    {&BatchGUI::jbtTableDelete, &BatchGUI::ListenerTableDelete},
    {&BatchGUI::jbtTaskOpen, &BatchGUI::ListenerTaskOpen},
    {&BatchGUI::jbtCreate, &BatchGUI::ListenerCreate},
    {&BatchGUI::jbtCreateTest, &BatchGUI::ListenerCreateTest},
    {&BatchGUI::jbtEditScene, &BatchGUI::ListenerEditScene},
    {&BatchGUI::jbtEditRD, &BatchGUI::ListenerEditRD},
    {&BatchGUI::jbtEditSave, &BatchGUI::ListenerEditSave},
    {&BatchGUI::jbtEditCancel, &BatchGUI::ListenerEditCancel},
};

} // namespace

BatchGUI::BatchGUI(Dialogs &dialogs, PathExists pathExists, QWidget *parent)
    : QMainWindow(parent)
    , exitProcess([](int status) { QCoreApplication::exit(status); })
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frame"));
    createWidgets();
    createMenus();
    layoutWindow();
    detectRenderer(pathExists ? pathExists : [](const QString &path) { return QFileInfo::exists(path); });
    // Last, so nothing done while building can run a command.
    wireHandlers();
}

BatchGUI::~BatchGUI() = default;

void BatchGUI::layoutWindow()
{
    QWidget *panel1 = createJobEntryBlock();
    QWidget *panel2 = createTableBlock();
    QWidget *panel3 = createCompletionBlock();

    auto *content = namedPanel("contentPane");
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel1);
    column->addWidget(panel2, 1);
    column->addWidget(panel3);
    setCentralWidget(content);

    // Tab goes through the window as it reads, each browse button right after
    // its field; the panels would otherwise leave the buttons of a block last.
    QWidget *const order[] = {jtfScene,         jbtOpenScene,   jtfRD,
                              jbtOpenRD,        jtfCamera,      jtfstartFrame,
                              jtfendFrame,      jbtAddLine,     jtfRenderExe,
                              jbtOpenRenderExe, table,          jbtTableMoveUp,
                              jbtTableMoveDown, jbtTableFillUp, jbtTableFillDown,
                              jbtTableEdit,     jbtTableDelete, jcbTask,
                              jtfTaskOpen,      jbtTaskOpen,    jbtCreate,
                              jbtCreateTest};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget *BatchGUI::createJobEntryBlock()
{
    jlblFramesStart->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    jlblFramesEnd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget *panel1frames =
        gridPanel("panel1frames", 1, 4, {jlblFramesStart, jtfstartFrame, jlblFramesEnd, jtfendFrame});
    jtfScene->setTextMargins(5, 5, 5, 5);

    // The label, field and button columns each share the block's height out
    // into four equal rows, so each label sits level with its field and button.
    QWidget *panel1center = gridPanel("panel1center", 4, 1, {jtfScene, jtfRD, jtfCamera, panel1frames});
    QWidget *panel1west = gridPanel("panel1west", 4, 1, {jlblScene, jlblRD, jlblCamera, jlblFrames});
    QWidget *panel1east = gridPanel("panel1east", 4, 1, {jbtOpenScene, jbtOpenRD, nullptr, nullptr});
    jbtAddLine->setFixedSize(650, 30);
    QWidget *panel1south = flowPanel("panel1south", {jbtAddLine});

    // The label column is 90 wide; its height follows the block, which must not
    // be lower than 90, or its rows would drift from the field rows beside it.
    panel1west->setFixedWidth(90);
    panel1west->setMinimumHeight(90);

    jlblBanner->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    QWidget *panel1 = borderPanel("panel1", {jlblBanner, panel1west, panel1center, panel1east, panel1south});
    QPalette black = panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    // Keeps the labels readable on black whatever the look's text colour is.
    black.setColor(QPalette::WindowText, Qt::white);
    panel1->setPalette(black);
    panel1->setAutoFillBackground(true);
    LookKit::keepPanelColours(panel1);
    return panel1;
}

QWidget *BatchGUI::createRendererRow()
{
    jlblRenderExe->setFixedWidth(90);
    jlblRenderExe->setMinimumHeight(20);
    return borderPanel("panel2north", {nullptr, jlblRenderExe, jtfRenderExe, jbtOpenRenderExe, nullptr});
}

void BatchGUI::createJobTable()
{
    tableModel = new JobTableModel(this);
    table = new customTable;
    table->setObjectName(QStringLiteral("table"));
    table->setModel(tableModel);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    leftDotRenderer = new LeftDotRenderer(table);
    table->setItemDelegateForColumn(ColScene, leftDotRenderer);
    table->setItemDelegateForColumn(ColRenderDir, leftDotRenderer);
    // The columns share the table's width out in proportion to these.
    table->setPreferredColumnWidths({std::begin(columnWidths), std::end(columnWidths)});
}

QWidget *BatchGUI::createTableBlock()
{
    QWidget *panel2north = createRendererRow();
    createJobTable();
    QWidget *panel2center = flowPanel("panel2center", {table});
    QWidget *panel2south = flowPanel(
        "panel2south",
        {jbtTableMoveUp, jbtTableMoveDown, jbtTableFillUp, jbtTableFillDown, jbtTableEdit, jbtTableDelete});
    return borderPanel("panel2", {panel2north, nullptr, panel2center, nullptr, panel2south});
}

QWidget *BatchGUI::createCompletionBlock()
{
    // The task box itself, with its entries and "Nothing (pause)" selected, and
    // the disabled file field and button are made with the other widgets.
    jtfTaskOpen->setFixedWidth(300);
    jtfTaskOpen->setMinimumHeight(20);
    QWidget *panel3northEast = borderPanel(
        "panel3northEast", {nullptr, jlblTaskOpen, jtfTaskOpen, jbtTaskOpen, nullptr}, padX, padY);
    QWidget *panel3north = borderPanel("panel3north", {nullptr, jlblTask, jcbTask, panel3northEast, nullptr});
    jbtCreate->setFixedSize(450, 30);
    jbtCreateTest->setFixedSize(200, 30);
    QWidget *panel3center = flowPanel("panel3center", {jbtCreate});
    QWidget *panel3east = flowPanel("panel3east", {jbtCreateTest});
    return borderPanel("panel3", {panel3north, nullptr, panel3center, panel3east, nullptr});
}

void BatchGUI::detectRenderer(const PathExists &pathExists)
{
    for (const char *candidate : rendererCandidates) {
        const QString path = QString::fromLatin1(candidate);
        if (pathExists(path))
            jtfRenderExe->setText(path);
    }
}

void BatchGUI::wireHandlers()
{
    for (const ActionWire &wire : actionWires)
        connect(this->*wire.item, &QAction::triggered, this, wire.handler);

    // `triggered` comes only from the user's choice, so the program can select
    // an item (clearEverything, the script reader) without storing anything.
    forEachOverrideSubmenu([this](const auto &submenu) {
        const QList<QAction *> &items = overrideMenus[std::size_t(submenu.option)].items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            connect(items.at(i), &QAction::triggered, this,
                    [this, field = submenu.field, value = submenu.choices[std::size_t(i)].value] {
                        options.*field = value;
                    });
        }
    });

    for (const ButtonWire &wire : buttonWires)
        connect(this->*wire.button, &QPushButton::clicked, this, wire.handler);

    connect(jcbTask, &QComboBox::currentIndexChanged, this, &BatchGUI::ListenerTaskSelect);
}

void BatchGUI::ListenerTaskSelect()
{
    const bool openFile = jcbTask->currentIndex() == int(TaskIndex::OpenFile);
    jtfTaskOpen->setEnabled(openFile);
    jbtTaskOpen->setEnabled(openFile);
}

void BatchGUI::ListenerEditLook0() { switchLook(Look::Vellmoor); }

void BatchGUI::ListenerEditLook1() { switchLook(Look::SystemDefault); }

bool BatchGUI::switchLook(Look look)
{
    if (!LookKit::makeCurrent(look))
        return false;
    LookKit::updateComponentTree(this);
    update();
    if (layout())
        layout()->activate();
    pack();
    return true;
}

void BatchGUI::pack()
{
    // Resizing keeps the top-left corner where it is.
    setFixedSize(sizeHint());
}

void BatchGUI::setLogo(QWidget *window) const
{
    if (window && !logoImage.isNull())
        window->setWindowIcon(QIcon(logoImage));
}

QString BatchGUI::windowTitleText()
{
    return QStringLiteral("Quillery v") + versionText() + QStringLiteral(" - ")
        + QLatin1StringView(makerName);
}

void BatchGUI::prepareForShow()
{
    setWindowTitle(windowTitleText());
    resize(startSize);
    if (const QScreen *screen = this->screen()) {
        QRect placed(QPoint(), startSize);
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    setFixedSize(startSize);
    setLogo(this);
    switchLook(Look::Vellmoor);
}

void BatchGUI::closeEvent(QCloseEvent *event)
{
    event->accept();
    exitProcess(0);
}

} // namespace quillery

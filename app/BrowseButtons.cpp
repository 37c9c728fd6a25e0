// The six browse buttons beside path fields: one family that differs only in
// the chooser's settings, the field it serves and the window it belongs to.
#include "app/BatchGUI.h"

#include "app/Dialogs.h"
#include "filters/FileFilter.h"

#include <QLineEdit>
#include <QPushButton>

namespace quillery {

namespace {

// Says which FileFilter, if any, the chooser offers; newFilter() turns it into an object.
enum class Offered { Nothing, MayaScenes, RenderExe };

// Holds one button's settings as pointers to BatchGUI members, so a single browse() serves every
// button through window.*member.
struct BrowseMember {
    QLineEdit *BatchGUI::*field;    // start path and result
    QPushButton *BatchGUI::*button; // the pressed button
    Offered filter = Offered::Nothing;
    bool foldersOnly = false;
    bool allFilesChoice = false;
    bool inEditor = false; // the chooser belongs to the editor holding the button
};

constexpr BrowseMember openScene{
    .field = &BatchGUI::jtfScene, .button = &BatchGUI::jbtOpenScene, .filter = Offered::MayaScenes};
constexpr BrowseMember openRenderExe{
    .field = &BatchGUI::jtfRenderExe, .button = &BatchGUI::jbtOpenRenderExe, .filter = Offered::RenderExe};
constexpr BrowseMember openRD{.field = &BatchGUI::jtfRD, .button = &BatchGUI::jbtOpenRD, .foldersOnly = true};
constexpr BrowseMember taskOpen{
    .field = &BatchGUI::jtfTaskOpen, .button = &BatchGUI::jbtTaskOpen, .allFilesChoice = true};
constexpr BrowseMember editScene{.field = &BatchGUI::jtfSceneEdit,
                                 .button = &BatchGUI::jbtEditScene,
                                 .filter = Offered::MayaScenes,
                                 .inEditor = true};
constexpr BrowseMember editRD{
    .field = &BatchGUI::jtfRDEdit, .button = &BatchGUI::jbtEditRD, .foldersOnly = true, .inEditor = true};

// Makes a new filter for each request, held in a shared_ptr so the request keeps it alive.
// Offered::Nothing gives null, and then no filter is offered.
std::shared_ptr<const FileFilter> newFilter(Offered filter)
{
    switch (filter) {
    case Offered::MayaScenes:
        return std::make_shared<MayaFilter>();
    case Offered::RenderExe:
        return std::make_shared<ExeFilter>();
    case Offered::Nothing:
        break;
    }
    return nullptr;
}

void browse(BatchGUI &window, const BrowseMember &member)
{
    QLineEdit *field = window.*member.field;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    // Editor buttons sit in another window, so the chooser is parented to, and centred on, the
    // top-level window of the pressed button.
    request.parent = member.inEditor ? (window.*member.button)->window() : &window;
    // The field's text is where the chooser starts, and the approved path replaces it. When the
    // user does not approve, the field is left unchanged.
    request.startPath = field->text();
    request.approveText = QStringLiteral("Open");
    if (auto filter = newFilter(member.filter)) {
        request.filters.push_back(std::move(filter));
        // Index 0 is the single filter just added.
        request.currentFilter = 0;
    }
    if (member.foldersOnly) {
        // Only folder choosers get a title of their own; the others keep the chooser's default
        // title.
        request.title = QStringLiteral("Select Render Directory");
        request.foldersOnly = true;
    }
    // This is set explicitly because the request defaults to true. Among these buttons, only
    // taskOpen has allFilesChoice set, so only it offers "All Files".
    request.allFilesChoice = member.allFilesChoice;

    if (const std::optional<FileChoice> choice = window.dialogs().chooseFile(request))
        field->setText(choice->path);
}

} // namespace

void BatchGUI::ListenerOpenScene() { browse(*this, openScene); }
void BatchGUI::ListenerOpenRenderExe() { browse(*this, openRenderExe); }
void BatchGUI::ListenerOpenRD() { browse(*this, openRD); }
void BatchGUI::ListenerTaskOpen() { browse(*this, taskOpen); }
void BatchGUI::ListenerEditScene() { browse(*this, editScene); }
void BatchGUI::ListenerEditRD() { browse(*this, editRD); }

} // namespace quillery

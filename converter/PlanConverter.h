#pragma once
// Brimsel's conversion, apart from its window: plan lines of the previous
// edition ("day:text") become lines of the current form ("day:0:text:"), every
// other line stays as it is. The window (window/ConverterWindow.h) derives
// from this class and shows what it asks for; tests derive a fake.

#include "platform/texts/StringList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel {

class TPlanConverter {
public:
    virtual ~TPlanConverter() = default;

    // When true, the next click saves.
    bool Converted = false;
    // The plan file's lines in file order (code page 932 bytes), owned from
    // the window's creation to its close.
    std::unique_ptr<zv::StringList> Lines;

    // Waiting state with an empty list (the window's create event).
    void StartWaiting();
    // The window's close event: the list goes, nothing is written.
    void ReleaseLines();

    // Lines = the lines of Plan.txt; when there is no such file (or only a
    // folder of that name) the user is told and Lines is left empty. A file
    // that cannot be read throws FileOpenError and leaves Lines as it was.
    void LoadPlan();
    // Converts Lines in place and moves to the converted state.
    void ConvertLines();
    // Writes Lines to Plan.txt, atomically: on failure (FileCreateError,
    // StreamWriteError) the old file stays whole and the state is unchanged.
    // When another program changed Plan.txt since LoadPlan read it, the file
    // is read and converted again first, so what was written meanwhile is
    // kept (lines already in the current form stay as they are); a file that
    // cannot be read then throws FileOpenError and nothing is written. A
    // file holding a NUL (whose reading left bytes out) is first kept beside
    // under a ".damaged-" name, and the user told where.
    void SavePlan();

    // Lines of the previous form become lines of the current form, in place.
    static void ConvertToCurrentForm(std::vector<std::string>& lines);

protected:
    // What LoadPlan read: the file's lines as they were, before conversion.
    std::vector<std::string> ReadLines;

    // The state texts for the label and the button (UTF-8).
    virtual void ShowState(std::string_view label, std::string_view button) = 0;
    // A modal message with OK and no icon (UTF-8).
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

}  // namespace brimsel

#pragma once
// The settings dialog's three choosers (file, font, colour) and the script
// that stands in for them in tests, so no test ever waits on a real chooser.

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "calendar/SlotLabelState.h"

class QWidget;

namespace zv {

// "name|*.a;*.b|name|*.*" pairs as file chooser name filters ("name (*.a *.b)").
// "*.*" matches every file, as it does on the desktop the pairs come from.
QStringList NameFiltersFromPairs(const QString& pairs);

// Each returns nullopt when the user cancels.
// An existing file's absolute path. startFile: the file to start at (its
// folder and name); empty starts in the current folder. The process's
// current folder is never changed.
std::optional<QString> ChooseExistingFile(QWidget* parent, const QString& filterPairs, const QString& startFile);
// A file to write, by its absolute path: an existing one only once the user
// agreed to replace it. startFile as above; a name without a suffix gets
// defaultSuffix.
std::optional<QString> ChooseNewFile(QWidget* parent, const QString& filterPairs, const QString& startFile,
                                     const QString& defaultSuffix);
// The font chooser preset with preset: face, size, style, underline,
// strike-out and colour.
std::optional<SlotFont> ChooseSlotFont(QWidget* parent, const SlotFont& preset);
std::optional<QColor> ChooseColor(QWidget* parent, const QColor& start);

// Test seam: while one of these lives, the choosers open nothing (both file
// choosers take the answers of NextFile). Each
// request is recorded and answered with the next queued answer; with the
// queue empty the answer is a cancel. Scripts nest; the innermost answers.
class ChooserScript {
public:
    struct FileRequest {
        QString filterPairs;
        QString startFile;
    };

    ChooserScript();
    ~ChooserScript();
    ChooserScript(const ChooserScript&) = delete;
    ChooserScript& operator=(const ChooserScript&) = delete;

    void NextFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    void NextFont(std::optional<SlotFont> font) { fonts_.push_back(std::move(font)); }
    void NextColor(std::optional<QColor> color) { colors_.push_back(color); }

    const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    const std::vector<SlotFont>& FontPresets() const { return fontPresets_; }
    const std::vector<QColor>& ColorStarts() const { return colorStarts_; }

private:
    friend std::optional<QString> ChooseExistingFile(QWidget*, const QString&, const QString&);
    friend std::optional<QString> ChooseNewFile(QWidget*, const QString&, const QString&, const QString&);
    friend std::optional<SlotFont> ChooseSlotFont(QWidget*, const SlotFont&);
    friend std::optional<QColor> ChooseColor(QWidget*, const QColor&);

    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<SlotFont>> fonts_;
    std::deque<std::optional<QColor>> colors_;
    std::vector<FileRequest> fileRequests_;
    std::vector<SlotFont> fontPresets_;
    std::vector<QColor> colorStarts_;
    ChooserScript* outer_;
};

}  // namespace zv

#include "forms/SettingsDialogChoosers.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "forms/SettingsDialogFontChooser.h"

namespace zv {
namespace {

// The innermost living script, or null when real dialogs are to open. It is a plain pointer
// without locking, so scripts and choosers belong on one thread.
ChooserScript* activeScript = nullptr;

template <class T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& queue) {
    // An empty queue and a queued nullopt both read as a cancel, but only the queued one is used
    // up.
    if (queue.empty()) return std::nullopt;
    // Taken out by value, not as an optional: GCC 12 cannot follow a moved
    // optional<QString> and warns of an uninitialised string.
    const bool cancel = !queue.front().has_value();
    T answer = cancel ? T() : std::move(*queue.front());
    queue.pop_front();
    if (cancel) return std::nullopt;
    return answer;
}

}  // namespace

QStringList NameFiltersFromPairs(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Requiring i + 1 drops a trailing name that has no patterns: "a|*.x|b" splits into three
    // parts and gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // As a Qt wildcard "*.*" needs a dot in the name, so files without an extension would
            // be hidden.
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        // The shown name may already quote its patterns; the file chooser
        // shows the name alone (HideNameFilterDetails) and matches these.
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

namespace {

enum class FileChooserKind { Open, Save };

// Both file choosers: the filters, where they start, and what comes back.
std::optional<QString> RunFileChooser(QWidget* parent, const QString& filterPairs, const QString& startFile,
                                      FileChooserKind kind, const QString& defaultSuffix) {
    const bool open = kind == FileChooserKind::Open;
    QFileDialog chooser(parent);
    chooser.setObjectName(open ? QStringLiteral("OpenDialog1") : QStringLiteral("SaveDialog1"));
    chooser.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    chooser.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (!open) chooser.setDefaultSuffix(defaultSuffix);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::HideNameFilterDetails);
    chooser.setNameFilters(NameFiltersFromPairs(filterPairs));
    if (startFile.isEmpty()) {
        chooser.setDirectory(QDir::currentPath());
    } else {
        const QFileInfo start(startFile);
        chooser.setDirectory(start.absolutePath());
        chooser.selectFile(start.fileName());
    }
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFileInfo(chosen.first()).absoluteFilePath();
}

}  // namespace

std::optional<QString> ChooseExistingFile(QWidget* parent, const QString& filterPairs, const QString& startFile) {
    if (!activeScript) return RunFileChooser(parent, filterPairs, startFile, FileChooserKind::Open, QString());
    activeScript->fileRequests_.push_back({filterPairs, startFile});
    return NextAnswer(activeScript->files_);
}

std::optional<QString> ChooseNewFile(QWidget* parent, const QString& filterPairs, const QString& startFile,
                                     const QString& defaultSuffix) {
    if (!activeScript) return RunFileChooser(parent, filterPairs, startFile, FileChooserKind::Save, defaultSuffix);
    activeScript->fileRequests_.push_back({filterPairs, startFile});
    return NextAnswer(activeScript->files_);
}

std::optional<SlotFont> ChooseSlotFont(QWidget* parent, const SlotFont& preset) {
    if (activeScript) {
        activeScript->fontPresets_.push_back(preset);
        return NextAnswer(activeScript->fonts_);
    }
    TSlotFontDialog chooser(preset, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.Choice();
}

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& start) {
    if (activeScript) {
        activeScript->colorStarts_.push_back(start);
        return NextAnswer(activeScript->colors_);
    }
    QColorDialog chooser(start, parent);
    chooser.setObjectName(QStringLiteral("ColorDialog1"));
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.selectedColor();
}

// Scripts must end in the reverse order of their creation, as scoped locals do, because the
// destructor simply puts the remembered outer script back.
ChooserScript::ChooserScript() : outer_(activeScript) { activeScript = this; }

ChooserScript::~ChooserScript() { activeScript = outer_; }

}  // namespace zv

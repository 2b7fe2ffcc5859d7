#include "platform/texts/StringList.h"

#include "platform/texts/Errors.h"
#include "platform/texts/LineFile.h"
#include "platform/texts/LineOrder.h"

namespace zv {

namespace {

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) throw ListIndexError(index);
}

}  // namespace

const std::string& StringList::Get(int index) const {
    CheckIndex(index, items_.size());
    return items_[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, std::string value) {
    CheckIndex(index, items_.size());
    items_[static_cast<std::size_t>(index)] = std::move(value);
}

void StringList::Delete(int index) {
    CheckIndex(index, items_.size());
    items_.erase(items_.begin() + index);
}

// The list is replaced only once the whole file has been read, so a failed
// load leaves it as it was.
void StringList::LoadFromFile(const std::string& path) { items_ = ReadLineFile(path); }

void StringList::SaveToFile(const std::string& path) const { WriteLineFile(path, items_); }

void StringList::Sort() { SortLines(items_); }

}  // namespace zv

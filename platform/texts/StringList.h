#pragma once
// An ordered list of byte strings, as the stored files use them.

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class StringList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Throw ListIndexError(index) when index is outside 0 .. Count() - 1.
    const std::string& Get(int index) const;
    void Put(int index, std::string value);
    void Delete(int index);
    void Add(std::string value) { items_.push_back(std::move(value)); }
    void Clear() { items_.clear(); }
    void Assign(const StringList& other) { items_ = other.items_; }
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    // Line order (LineOrder.h).
    void Sort();

    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

private:
    std::vector<std::string> items_;
};

}  // namespace zv

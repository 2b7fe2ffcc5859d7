/*
 * Sorts code page 932 lines by ICU sort keys and writes them out in that order. Order decodes each
 * line into a reused buffer, appends its key to one shared store and sorts indices, so the lines
 * themselves never move. SortAndWrite then joins the lines by those indices and hands the bytes to
 * WriteAndSync. The buffers and ICU handles are kept between calls, so one object must not be used
 * by two threads at once.
 */
#include "bench/common/PlainIcuSort.h"

#include <fcntl.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zv::bench {

PlainIcuSort::PlainIcuSort() {
    UErrorCode error = U_ZERO_ERROR;
    collator_ = ucol_open("ja", &error);
    // This call takes no error code, so the failed open has to be caught before it.
    if (U_SUCCESS(error)) ucol_setStrength(collator_, UCOL_QUATERNARY);
    if (U_SUCCESS(error)) converter_ = ucnv_open("windows-932", &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU set-up failed");
}

PlainIcuSort::~PlainIcuSort() {
    if (converter_) ucnv_close(converter_);
    if (collator_) ucol_close(collator_);
}

std::vector<std::uint32_t> PlainIcuSort::Order(const std::vector<std::string>& lines) {
    struct Key {
        // An offset, not a pointer: the store may move when it grows for a later line.
        std::size_t offset;
        std::uint32_t length;
    };
    std::vector<Key> where(lines.size());
    // Clearing keeps the capacity, so later rounds need not allocate the store again.
    keys_.clear();
    keys_.reserve(lines.size() * 48);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A byte decodes to at most one UTF-16 unit; the extra one is for the closing zero.
        if (text_.size() < line.size() + 1) text_.resize(line.size() + 1);
        UErrorCode error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter_);
        const int32_t length =
            ucnv_toUChars(converter_, reinterpret_cast<UChar*>(text_.data()), static_cast<int32_t>(text_.size()),
                          line.data(), static_cast<int32_t>(line.size()), &error);
        if (U_FAILURE(error)) throw std::runtime_error("decoding failed");
        const std::size_t at = keys_.size();
        // A first guess: 10 units get 56 bytes. If the key needs more, ICU returns the full size
        // and the second pass uses exactly that.
        std::size_t room = static_cast<std::size_t>(length) * 4 + 16;
        for (;;) {
            keys_.resize(at + room);
            const int32_t needed = ucol_getSortKey(collator_, reinterpret_cast<const UChar*>(text_.data()), length,
                                                   keys_.data() + at, static_cast<int32_t>(room));
            if (static_cast<std::size_t>(needed) <= room) {
                // Gives back the unused room, so the next key starts right behind this one.
                keys_.resize(at + static_cast<std::size_t>(needed));
                where[i] = {at, static_cast<std::uint32_t>(needed)};
                break;
            }
            room = static_cast<std::size_t>(needed);
        }
    }
    std::vector<std::uint32_t> order(lines.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::uint8_t* store = keys_.data();
    // Each key ends with a 0 byte, below every other byte of a key, so one
    // memcmp over the shorter key decides.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Key& x = where[a];
        const Key& y = where[b];
        return std::memcmp(store + x.offset, store + y.offset, std::min(x.length, y.length)) < 0;
    });
    // Lines with equal keys may come out in either order, as std::sort is not stable.
    return order;
}

void PlainIcuSort::SortAndWrite(const std::vector<std::string>& lines, const std::string& path) {
    const std::vector<std::uint32_t> order = Order(lines);
    std::size_t size = 0;
    // Two more bytes a line for CR LF, so the joined text fits without growing.
    for (const std::string& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (std::uint32_t index : order) {
        bytes += lines[index];
        bytes += "\r\n";
    }
    WriteAndSync(path, bytes);
}

void WriteAndSync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    std::size_t done = 0;
    // A write may take only part of the bytes; the next one goes on from there.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // Checked after the close, so a failed write does not leave the file open.
    if (done != bytes.size()) throw std::runtime_error("cannot write " + path);
}

}  // namespace zv::bench

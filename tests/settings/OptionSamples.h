#pragma once
// A well-formed Option.dat whose every line differs from the defaults, so a
// value landing on the wrong field shows.

#include <string>
#include <vector>

#include "platform/texts/CodePage932.h"

namespace zv::test {

inline std::vector<std::string> SampleOptionLines() {
    return {
        "0",
        "1",
        "0",
        "0",
        "1",
        "0",
        "0",  // holidays: Monday and Thursday
        "-3",
        "5",  // slot offsets
        "120",
        "80",  // window left, top
        "40",
        "55",  // calendar corner
        "12",
        "230",
        "210",
        "44",  // label 1 bounds
        Sjis("ＭＳ Ｐ明朝"),
        "11",
        "255",
        "0",
        "-2147483633",
        "14",
        "280",
        "200",
        "36",  // label 2 bounds
        "Sans",
        "10",
        "65280",
        "1",
        "16711680",
        "/home/u/pics/Wall.BMP",
        "/home/u/pics/Panel.bmp",
        "45",
    };
}

}  // namespace zv::test

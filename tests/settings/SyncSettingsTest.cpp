#include "settings/SyncSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace zv {
namespace {

TEST(SyncSettings, NoFileMeansNoSync) {
    test::TempFolder folder;
    const SyncSettings settings = ReadSyncSettings(folder.Dir());
    EXPECT_FALSE(settings.Enabled());
    EXPECT_EQ(settings.IntervalSeconds, 300);
    EXPECT_TRUE(folder.Names().empty()) << "reading makes no file";
}

TEST(SyncSettings, WrittenAndReadBackBesideOtherSections) {
    test::TempFolder folder;
    std::ofstream(folder.PathOf("Korvel.ini")) << "[Window]\nLeft=12\n";
    SyncSettings settings;
    settings.Url = "https://dav.example.org/";
    settings.User = QString::fromUtf8("山田");
    settings.Calendar = QString::fromUtf8("予定");
    settings.IntervalSeconds = 60;
    WriteSyncSettings(folder.Dir(), settings);

    const SyncSettings read = ReadSyncSettings(folder.Dir());
    EXPECT_TRUE(read.Enabled());
    EXPECT_EQ(read.Url, settings.Url);
    EXPECT_EQ(read.User, settings.User);
    EXPECT_EQ(read.Calendar, settings.Calendar);
    EXPECT_EQ(read.IntervalSeconds, 60);
    const std::string bytes = test::ReadBytes(folder.PathOf("Korvel.ini"));
    EXPECT_NE(bytes.find("Left=12"), std::string::npos);
    EXPECT_NE(bytes.find("IntervalSeconds=60"), std::string::npos);
    EXPECT_EQ(bytes.find("assword"), std::string::npos);
}

TEST(SyncSettings, AnIntervalBelowTheLeastIsTheLeast) {
    test::TempFolder folder;
    std::ofstream(folder.PathOf("Korvel.ini")) << "[Sync]\nUrl=http://127.0.0.1:5232/\nIntervalSeconds=1\n";
    EXPECT_EQ(ReadSyncSettings(folder.Dir()).IntervalSeconds, 10);
}

}  // namespace
}  // namespace zv

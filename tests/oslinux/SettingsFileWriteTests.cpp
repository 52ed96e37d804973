#include "oslinux/files/SettingsFileWrite.h"

#include "support/TemporaryFolder.h"

#include <QSettings>
#include <QString>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

using vantrel::os::writeSettingText;
using vantrel::testing::TemporaryFolder;

namespace {

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

QString storedText(const std::string& path, const char* key)
{
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(key)).toString();
}

// A write past the file-size limit (which root meets too), to a file that holds
// "light" and then unreadableLine.
void failedWriteSaysWhyAndTheStoredValueStaysInForce(const char* unreadableLine)
{
    TemporaryFolder folder;
    const auto path = (folder.path() / "app.conf").string();
    ASSERT_FALSE(writeSettingText(path, "Kit/Theme", "light"));
    std::ofstream(path, std::ios::app) << unreadableLine;
    const auto before = contentsOf(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(10);
        }
        const auto failure = writeSettingText(path, "Kit/Theme", "dark");
        const bool told = failure && failure->filePath == path && failure->reason == std::strerror(EFBIG);
        const bool oldInForce = storedText(path, "Kit/Theme") == QLatin1String("light");
        ::_exit((told ? 0 : 1) + (oldInForce ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code & 1, 0) << "the failure names the file and \"File too large\"";
    EXPECT_EQ(code & 2, 0) << "a later read in the process sees the value on disk";
    EXPECT_NE(code, 10) << "no file-size limit could be set";
    EXPECT_EQ(contentsOf(path), before);
}
} // namespace

TEST(SettingsFileWrite, StoresAndRemovesAKey)
{
    TemporaryFolder folder;
    const auto path = (folder.path() / "new/app.conf").string();
    EXPECT_FALSE(writeSettingText(path, "Kit/Theme", "dark")) << "the folder is made";
    EXPECT_FALSE(writeSettingText(path, "Switch", "true"));
    EXPECT_EQ(contentsOf(path), "[General]\nSwitch=true\n\n[Kit]\nTheme=dark\n");
    EXPECT_FALSE(writeSettingText(path, "Kit/Theme", std::nullopt));
    EXPECT_EQ(contentsOf(path), "[General]\nSwitch=true\n");
}

// A write that fails (here: past the file-size limit, which root meets too) says
// where and why, leaves the file as it was, and leaves no unsaved value for a
// later read in the same process to take as stored.
// A file QSettings cannot fully read (a section header without its "]") is no different.
TEST(SettingsFileWrite, AFailedWriteSaysWhyAndTheStoredValueStaysInForce)
{
    for (const char* unreadableLine : {"", "[Other\nbroken=1\n"}) {
        SCOPED_TRACE(unreadableLine);
        failedWriteSaysWhyAndTheStoredValueStaysInForce(unreadableLine);
    }
}

TEST(SettingsFileWrite, AFileQSettingsCannotFullyReadIsReplacedWithTheChange)
{
    TemporaryFolder folder;
    const auto path = (folder.path() / "app.conf").string();
    ASSERT_FALSE(writeSettingText(path, "Kit/Theme", "light"));
    std::ofstream(path, std::ios::app) << "[Other\nbroken=1\n";
    {
        const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
        ASSERT_EQ(settings.status(), QSettings::FormatError);
    }
    EXPECT_FALSE(writeSettingText(path, "Kit/Theme", "dark"));
    EXPECT_EQ(storedText(path, "Kit/Theme"), QLatin1String("dark"));
}

// The deployment's location file, which the game reads in place of a location in its code.
#include "online/forum_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace rvz::online {
namespace {

TEST(ForumLocation, IsTheFirstLineOfTheDeploymentsFileOrNothing) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // Without the file the location is empty, not an error.
    EXPECT_EQ(BuiltInForumLocation(program.path()), QString());

    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("online")));
    QFile file(program.filePath(QStringLiteral("online/location.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because "f" is a hex digit and would join the escape before it. The
    // byte order mark and the line end are dropped, but the space before the line end stays as
    // part of the password.
    file.write("\xEF\xBB\xBF" "ftp.example.org/htdocs/forum:fdg:p\xC3\xA4ss word \r\nsecond line\r\n");
    file.close();
    EXPECT_EQ(BuiltInForumLocation(program.path()), QStringLiteral("ftp.example.org/htdocs/forum:fdg:p\u00e4ss word "));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A last line without a line end counts as well.
    file.write("ftp.example.org/forum:fdg:pw");
    file.close();
    EXPECT_EQ(BuiltInForumLocation(program.path()), QStringLiteral("ftp.example.org/forum:fdg:pw"));
}

}  // namespace
}  // namespace rvz::online

/*
 * Compares the program's date and time texts with what QLocale gives for the same moments in the
 * local zone, both sides as CP1251 bytes.
 */
#include "app/qt_date_time_texts.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <ctime>

#include "platform/cp1251.h"

namespace melvorin {
namespace {

// The texts are made without QDateTime for speed; they must be what Qt's own conversion gives.
TEST(QtDateTimeTexts, AreTheLocalesShortDateAndLongTimeWithoutItsZone) {
  const QtDateTimeTexts texts;
  const std::time_t now = std::time(nullptr);
  // 951'782'400 is 29 February 2000 in UTC, a leap day. The moment 180 days back lets zones with
  // summer time meet both of their offsets.
  for (const std::time_t time : {std::time_t{0}, std::time_t{951'782'400}, std::time_t{1'000'000'000},
                                 std::time_t{1'700'000'000}, now, now - 86'400 * 180}) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
    EXPECT_EQ(texts.date(time),
              utf8ToCp1251(QLocale::system().toString(local.date(), QLocale::ShortFormat).toStdString()))
        << time;
    const QString longTime = withoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
    EXPECT_EQ(texts.time(time), utf8ToCp1251(QLocale::system().toString(local.time(), longTime).toStdString())) << time;
  }
}

}  // namespace
}  // namespace melvorin

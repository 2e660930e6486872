#include "app/qt_date_time_texts.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <ctime>
#include <optional>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

// localtime_r rather than QDateTime: Qt sets the time zone anew for every conversion, which reads the
// zone file each time and made the local times the largest cost of a scan. The row asks for the date
// and then the time of the same moment: each thread keeps its last one.
const std::tm& localTime(std::time_t time) {
  thread_local std::optional<std::time_t> lastTime;
  thread_local std::tm local{};
  if (time != lastTime) {
    ::localtime_r(&time, &local);
    lastTime = time;
  }
  return local;
}

// Made again once a second at most, so that a change of the locale shows.
const QString& longTimeFormat() {
  thread_local std::time_t madeAt = -1;
  thread_local QString format;
  if (const std::time_t now = std::time(nullptr); now != madeAt) {
    format = withoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
    madeAt = now;
  }
  return format;
}

}  // namespace

QString withoutTimeZone(const QString& format) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar character = format[i];
    if (character == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || character != QLatin1Char('t')) {
      result += character;
      continue;
    }
    while (!result.isEmpty() && result.back().isSpace()) result.chop(1);
    while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t')) ++i;
  }
  return result.trimmed();
}

// A scan asks for the dates of thousands of files, most of them of a few days; each thread keeps the last
// day it wrote.
std::string QtDateTimeTexts::date(std::time_t time) const {
  const std::tm& local = localTime(time);
  const int day = (local.tm_year * 12 + local.tm_mon) * 31 + local.tm_mday;
  thread_local int lastDay = -1;
  thread_local std::string lastText;
  if (day != lastDay) {
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    lastText = utf8ToCp1251(QLocale::system().toString(date, QLocale::ShortFormat).toStdString());
    lastDay = day;
  }
  return lastText;
}

// Files copied together carry the same few seconds: the last time written is kept too.
std::string QtDateTimeTexts::time(std::time_t time) const {
  const std::tm& local = localTime(time);
  const int second = (local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);  // a leap second as :59
  const QString& format = longTimeFormat();
  thread_local int lastSecond = -1;
  thread_local QString lastFormat;
  thread_local std::string lastText;
  if (second != lastSecond || format != lastFormat) {
    const QTime clock(second / 3600, second / 60 % 60, second % 60);
    lastText = utf8ToCp1251(QLocale::system().toString(clock, format).toStdString());
    lastSecond = second;
    lastFormat = format;
  }
  return lastText;
}

}  // namespace melvorin

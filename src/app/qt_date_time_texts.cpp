#include "app/qt_date_time_texts.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <ctime>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

// The locale's forms, looked up again once a second at most, so that a change of the locale shows.
struct Forms {
  QString shortDate;
  QString longTime;
};

const Forms& forms() {
  thread_local std::time_t madeAt = -1;
  thread_local Forms made;
  if (const std::time_t now = std::time(nullptr); now != madeAt) {
    const QLocale locale = QLocale::system();
    made = {locale.dateFormat(QLocale::ShortFormat), withoutTimeZone(locale.timeFormat(QLocale::LongFormat))};
    madeAt = now;
  }
  return made;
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

// Local times come from localTimeOf, not QDateTime: Qt sets the time zone anew for every conversion,
// which reads the zone file each time and made the local times the largest cost of a scan.
// A scan asks for the dates and times of thousands of files, most of them of a few days, and files
// copied together share their seconds: each thread keeps the last date and the last time it wrote.
std::string QtDateTimeTexts::date(std::time_t time) const {
  const std::tm& local = localTimeOf(time);
  const int day = (local.tm_year * 12 + local.tm_mon) * 31 + local.tm_mday;
  const QString& form = forms().shortDate;
  thread_local int lastDay = -1;
  thread_local QString lastForm;
  thread_local std::string lastText;
  if (day != lastDay || form != lastForm) {
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    lastText = utf8ToCp1251(QLocale::system().toString(date, form).toStdString());
    lastDay = day;
    lastForm = form;
  }
  return lastText;
}

std::string QtDateTimeTexts::time(std::time_t time) const {
  const std::tm& local = localTimeOf(time);
  const int second = (local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);  // a leap second as :59
  const QString& form = forms().longTime;
  thread_local int lastSecond = -1;
  thread_local QString lastForm;
  thread_local std::string lastText;
  if (second != lastSecond || form != lastForm) {
    const QTime clock(second / 3600, second / 60 % 60, second % 60);
    lastText = utf8ToCp1251(QLocale::system().toString(clock, form).toStdString());
    lastSecond = second;
    lastForm = form;
  }
  return lastText;
}

}  // namespace melvorin

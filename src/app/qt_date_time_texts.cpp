#include "app/qt_date_time_texts.h"

#include <QDateTime>
#include <QLocale>

#include "platform/cp1251.h"

namespace melvorin {

namespace {
QDateTime localTime(std::time_t time) { return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time)); }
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

std::string QtDateTimeTexts::date(std::time_t time) const {
  return utf8ToCp1251(QLocale::system().toString(localTime(time).date(), QLocale::ShortFormat).toStdString());
}

std::string QtDateTimeTexts::time(std::time_t time) const {
  const QLocale locale = QLocale::system();
  const QString format = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  return utf8ToCp1251(locale.toString(localTime(time).time(), format).toStdString());
}

}  // namespace melvorin

#include "app/qt_date_time_texts.h"

#include <QDateTime>
#include <QLocale>

#include "platform/cp1251.h"

namespace melvorin {

namespace {
QDateTime localTime(std::time_t time) { return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time)); }
}  // namespace

std::string QtDateTimeTexts::date(std::time_t time) const {
  return utf8ToCp1251(QLocale::system().toString(localTime(time).date(), QLocale::ShortFormat).toStdString());
}

std::string QtDateTimeTexts::time(std::time_t time) const {
  return utf8ToCp1251(QLocale::system().toString(localTime(time).time(), QLocale::LongFormat).toStdString());
}

}  // namespace melvorin

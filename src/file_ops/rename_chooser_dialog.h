#pragma once

#include <QDialog>
#include <functional>

namespace melvorin {

class RadioGroup;

// "Переименовать": picks one of the three kinds of renaming; "OK" closes it and runs the chosen command.
// Controls: RadioGroup1, Button1 ("OK"), Button2 ("Отмена").
class TForm18 : public QDialog {
  Q_OBJECT

 public:
  // The commands of the three items: the rename pass, the complex and the smart rename.
  TForm18(std::function<void()> renamePass, std::function<void()> complexRename, std::function<void()> smartRename,
          QWidget* parent = nullptr);

 private:
  void Button1Click();

  RadioGroup* kind_;
  std::function<void()> commands_[3];
};

}  // namespace melvorin

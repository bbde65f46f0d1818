#pragma once
// How the map actions talk to the map maker: they choose a file, ask a
// question, tell something. The editor answers through its dialogs and
// message boxes; tests answer directly.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace mapsmith {

enum class ChooseMode {
    Open, // an existing file (palette pictures, maps to load)
    Save, // a new or existing file (maps to save); the dialog asks before replacing
};

enum class Answer { Ok, Cancel, Yes, No, Save, Discard };

enum class Tone { Plain, Question, Warning };

struct Question {
    Tone tone = Tone::Question;
    QString title; // empty: the program's name
    QString text;
    // The answers offered, each with its caption; the first is the default.
    std::vector<std::pair<Answer, QString>> answers;
    // What closing the question without an answer gives.
    Answer escape = Answer::Cancel;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // The full path of the file chosen: in open mode an existing file; in save
    // mode the file named. Empty when nothing was chosen.
    virtual QString chooseFile(ChooseMode mode) = 0;
    // Several existing files at once (pictures to import); empty when none
    // was chosen. Where only one can be chosen at a time, that one.
    virtual QStringList chooseFiles()
    {
        const QString chosen = chooseFile(ChooseMode::Open);
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    }
    virtual Answer ask(const Question& question) = 0;
    // A message with one button, titled with the program's name.
    virtual void tell(Tone tone, const QString& text) = 0;
};

} // namespace mapsmith

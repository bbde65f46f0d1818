#pragma once
// The editor's prompts answered from a script, as a map maker would: the
// files chosen and the answers given in turn, and a record of every file
// choice, question and message. A prompt the script does not cover fails the
// test, unless the test lets it come (see Unscripted).
#include "commands/prompts.h"

#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace mapsmith_testing {

// What a test lets come without a script; whatever else comes unscripted
// fails it. A file choice never does: no file is chosen unless scripted.
struct Unscripted {
    // Questions beyond the script are closed without an answer (each
    // question's escape), as a map maker may close them.
    bool questions = false;
    // Messages are told and kept in `told`; where nothing is to be told,
    // a message fails the test.
    bool messages = true;
};

class ScriptedPrompts : public mapsmith::Prompts {
public:
    explicit ScriptedPrompts(Unscripted allowed = {})
        : m_allowed(allowed)
    {
    }

    QString chooseFile(mapsmith::ChooseMode mode) override
    {
        modes.push_back(mode);
        if (files.empty()) {
            ADD_FAILURE() << "a file was not expected to be chosen";
            return QString();
        }
        const QString file = files.front();
        files.pop_front();
        return file;
    }

    mapsmith::Answer ask(const mapsmith::Question& question) override
    {
        asked.push_back(question.text);
        if (answers.empty()) {
            if (!m_allowed.questions)
                ADD_FAILURE() << "unexpected question: " << question.text.toStdString();
            return question.escape;
        }
        const mapsmith::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void tell(mapsmith::Tone, const QString& text) override
    {
        if (!m_allowed.messages)
            ADD_FAILURE() << "nothing was to be told: " << text.toStdString();
        told.push_back(text);
    }

    // The script: files chosen (an empty name: the dialog cancelled) and
    // answers given, each taken in turn.
    std::deque<QString> files;
    std::deque<mapsmith::Answer> answers;
    // The record.
    std::vector<mapsmith::ChooseMode> modes;
    std::vector<QString> asked;
    std::vector<QString> told;

private:
    Unscripted m_allowed;
};

} // namespace mapsmith_testing

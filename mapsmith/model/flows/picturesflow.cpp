/*
 * Picture-window commands over a PicturesDocument: each failure becomes a warning through Prompts,
 * and the close question maps the answer onto PicturesClose.
 */
#include "flows/picturesflow.h"

#include "commands/prompts.h"

namespace mapsmith {

bool savePictures(PicturesDocument& document, Prompts& prompts)
{
    // save() gives a failure or nothing: a failure is told as a warning and the caller gets false.
    if (const auto failure = document.save()) {
        prompts.tell(Tone::Warning, QStringLiteral("图片和表没有写入：%1").arg(failure->description()));
        return false;
    }
    return true;
}

void settlePictureDifference(PicturesDocument& document, Prompts& prompts, const PictureDifference& difference,
                             PicturesDocument::Settle how)
{
    // settle() likewise gives a failure or nothing; nothing is told on success.
    if (const auto failure = document.settle(difference, how))
        prompts.tell(Tone::Warning, QStringLiteral("没有改：%1").arg(failure->description()));
}

PicturesClose askUnsavedPictures(Prompts& prompts)
{
    Question question;
    question.tone = Tone::Question;
    question.title = QStringLiteral("图片与规则");
    question.text = QStringLiteral("图片和规则已修改，是否保存？");
    question.answers = {{Answer::Save, QStringLiteral("保存")},
                        {Answer::Discard, QStringLiteral("不保存")},
                        {Answer::Cancel, QStringLiteral("取消")}};
    question.escape = Answer::Cancel;
    switch (prompts.ask(question)) {
    case Answer::Save: return PicturesClose::Save;
    case Answer::Discard: return PicturesClose::Discard;
    // Cancel, the escape answer, and anything else read as Stay.
    default: return PicturesClose::Stay;
    }
}

} // namespace mapsmith

// The tool window's command buttons: save, load, edited layer, exit. What
// they do is the map actions'; the play-test, the check, setting the game's
// map and the picture window are the editor's.
#include "commands/mapactions.h"
#include "toolwindow/form2.h"

namespace mapsmith {

void Form2::Command1_Click()
{
    m_actions.saveAs();
}

void Form2::Command3_Click()
{
    m_actions.load();
}

void Form2::Command4_Click()
{
    m_document.setLayer(m_document.layer() == Layer::Thing ? Layer::Background : Layer::Thing);
}

void Form2::Command2_Click()
{
    m_actions.exit();
}

void Form2::PlayTestButton_Click()
{
    if (onPlayTest)
        onPlayTest();
}

void Form2::CheckButton_Click()
{
    if (onCheck)
        onCheck();
}

void Form2::SetGameMapButton_Click()
{
    if (onSetGameMap)
        onSetGameMap();
}

void Form2::PicturesButton_Click()
{
    if (onPictures)
        onPictures();
}

} // namespace mapsmith

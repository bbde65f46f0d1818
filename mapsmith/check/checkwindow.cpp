/*
 * Shows the findings of an EditorCheck as a summary label above a list, one line per finding, and
 * refreshes them whenever the check reports that it has run. The constructor points the check's
 * onChecked callback at showFindings, and the destructor clears it again so the check keeps no
 * callback into a destroyed window. Showing the window turns following on and runs the check at
 * once, and hiding it turns following off. The cell of each finding is stored on its list item,
 * and a double-click passes that cell to onShowCell.
 */
#include "check/checkwindow.h"

#include "check/editorcheck.h"

#include "common/elide.h"
#include "common/errors.h"
#include "common/fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace mapsmith {

namespace {
// The cell a finding's line concerns, kept with the line.
constexpr int CellRole = Qt::UserRole;
} // namespace

CheckWindow::CheckWindow(EditorCheck& check, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_check(check)
{
    setWindowTitle(QStringLiteral("检查地图"));
    setFont(common::defaultLabelFont());
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    List1 = new QListWidget(this);
    List1->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Label1);
    layout->addWidget(List1);
    resize(560, 260);
    // A double-click reaches List1_DblClick only through this connection, inside common::guarded.
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { common::guarded([&] { List1_DblClick(item); }); });
    m_check.onChecked = [this] { showFindings(); };
    // This first fill, before the window is shown, lists whatever findings the check already
    // holds; showEvent then runs the check again.
    showFindings();
}

CheckWindow::~CheckWindow()
{
    // The callback captures this, so it is cleared before the window is gone.
    m_check.onChecked = nullptr;
    m_check.setFollowing(false);
}

void CheckWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_check.setFollowing(true);
    // The check runs on every show, not only the first, so a reopened window does not list
    // findings about an older map.
    m_check.run();
}

void CheckWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_check.setFollowing(false);
}

void CheckWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Esc closes the window; Esc with a modifier goes to the base class like any other
    // key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CheckWindow::showFindings()
{
    const auto& findings = m_check.findings();
    int errors = 0;
    for (const common::CheckFinding& finding : findings)
        errors += finding.severity == common::CheckSeverity::Error ? 1 : 0;
    QString summary = findings.empty() ? QStringLiteral("没有发现问题。")
                                       : QStringLiteral("%1 个错误，%2 个警告。双击一条在画布上显示它的格子。")
                                             .arg(errors)
                                             .arg(int(findings.size()) - errors);
    if (!m_check.note().isEmpty())
        summary += QLatin1Char('\n') + m_check.note();
    Label1->setText(common::escapedControls(summary));

    // The selection stays on the same line where there still is one.
    const int selected = List1->currentRow();
    List1->clear();
    for (const common::CheckFinding& finding : findings) {
        const QString severity
            = finding.severity == common::CheckSeverity::Error ? QStringLiteral("错误") : QStringLiteral("警告");
        auto* item
            = new QListWidgetItem(QStringLiteral("%1 第 %2 行：%3").arg(severity)
                                      .arg(finding.line)
                                      .arg(common::escapedControls(finding.text)));
        // The cell goes with the item so that List1_DblClick can read it back without the findings
        // list.
        item->setData(CellRole, finding.cell);
        item->setToolTip(finding.rule);
        List1->addItem(item);
    }
    if (selected >= 0 && selected < List1->count())
        List1->setCurrentRow(selected);
}

void CheckWindow::List1_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const int cell = item->data(CellRole).toInt();
    // A negative cell marks a finding not about any cell, and then nothing happens; nothing
    // happens either while onShowCell is unset.
    if (cell >= 0 && onShowCell)
        onShowCell(cell);
}

} // namespace mapsmith

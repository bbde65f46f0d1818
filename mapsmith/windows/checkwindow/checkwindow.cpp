/*
 * Shows EditorCheck's findings as a summary label and a list, and passes double-clicked cells and
 * mend requests out through onShowCell and onCover. The constructor installs showFindings as the
 * check's onChecked. Each show turns following on and runs the check; each hide turns following
 * off, and the destructor clears both. coverable() reads the findings by the list's current row,
 * so the list's rows must stay in the same order as the findings.
 */
#include "checkwindow/checkwindow.h"

#include "check/editorcheck.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/widgets/fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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
    Command1 = new QPushButton(QStringLiteral("用“水面”覆盖"), this);
    Command1->setToolTip(QStringLiteral("把挡路的“水面”画在所选发现的整片水面上（一步，可撤销）"));
    Command1->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Label1);
    layout->addWidget(List1);
    layout->addWidget(Command1, 0, Qt::AlignLeft);
    // The mend button follows the selected row. It is enabled only when that row's finding has
    // both an area and a cover.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { Command1->setEnabled(coverable() != nullptr); });
    connect(Command1, &QPushButton::clicked, this, [this] { common::guarded([&] { Command1_Click(); }); });
    resize(560, 260);
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { common::guarded([&] { List1_DblClick(item); }); });
    // The check calls this after each run. The destructor clears it, so no call reaches a
    // destroyed window.
    m_check.onChecked = [this] { showFindings(); };
    // Fills the window at once from whatever findings the check already holds.
    showFindings();
}

CheckWindow::~CheckWindow()
{
    m_check.onChecked = nullptr;
    m_check.setFollowing(false);
}

void CheckWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Following is switched on and the check is run at every show, so the list is up to date when
    // the window opens.
    m_check.setFollowing(true);
    m_check.run();
}

void CheckWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_check.setFollowing(false);
}

void CheckWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Esc with no modifier closes the window; any other key goes to the base class.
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
    // Anything that is not an Error is counted as a warning: 5 findings with 2 errors give "2
    // errors, 3 warnings".
    for (const common::CheckFinding& finding : findings)
        errors += finding.severity == common::CheckSeverity::Error ? 1 : 0;
    QString summary = findings.empty() ? QStringLiteral("没有发现问题。")
                                       : QStringLiteral("%1 个错误，%2 个警告。双击一条在画布上显示它的格子。")
                                             .arg(errors)
                                             .arg(int(findings.size()) - errors);
    // The check's note, if it has one, goes on its own line under the count.
    if (!m_check.note().isEmpty())
        summary += QLatin1Char('\n') + m_check.note();
    Label1->setText(common::escapedControls(summary));

    // The selection stays on the same line where there still is one.
    const int selected = List1->currentRow();
    List1->clear();
    for (const common::CheckFinding& finding : findings) {
        const QString severity
            = finding.severity == common::CheckSeverity::Error ? QStringLiteral("错误") : QStringLiteral("警告");
        // The place is the line if it is above 0, otherwise the layer if it is not None, otherwise
        // nothing. With no place, the text follows the severity directly.
        const QString place = finding.line > 0 ? QStringLiteral("第 %1 行").arg(finding.line)
                              : finding.layer != common::CheckLayer::None
                                  ? QStringLiteral("图层 %1").arg(common::layerName(finding.layer))
                                  : QString();
        auto* item = new QListWidgetItem(place.isEmpty() ? QStringLiteral("%1 %2").arg(severity, common::escapedControls(finding.text))
                                                         : QStringLiteral("%1 %2：%3").arg(severity, place, common::escapedControls(finding.text)));
        // The cell goes into the item for the double-click handler, which ignores negative cells.
        item->setData(CellRole, finding.cell);
        // The rule behind the finding is shown as the line's tooltip.
        item->setToolTip(finding.rule);
        List1->addItem(item);
    }
    if (selected >= 0 && selected < List1->count())
        List1->setCurrentRow(selected);
    // Checked again after the rebuild, because clear() resets the current row.
    Command1->setEnabled(coverable() != nullptr);
}

const common::CheckFinding* CheckWindow::coverable() const
{
    const int row = List1->currentRow();
    const auto& findings = m_check.findings();
    if (row < 0 || row >= int(findings.size()))
        return nullptr;
    const common::CheckFinding& finding = findings[std::size_t(row)];
    // A finding can be mended only if both its area and its cover are non-empty.
    return finding.area.empty() || finding.cover.isEmpty() ? nullptr : &finding;
}

void CheckWindow::Command1_Click()
{
    // A copy: mending the map checks it again, which replaces the findings.
    const common::CheckFinding* finding = coverable();
    // Nothing happens without a finding that can be mended or an onCover handler.
    if (!finding || !onCover)
        return;
    const common::CheckFinding chosen = *finding;
    onCover(chosen);
}

void CheckWindow::List1_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    // The cell stored by showFindings. A negative value means the finding has no cell to show.
    const int cell = item->data(CellRole).toInt();
    if (cell >= 0 && onShowCell)
        onShowCell(cell);
}

} // namespace mapsmith

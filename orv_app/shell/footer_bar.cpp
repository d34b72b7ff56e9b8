#include "shell/footer_bar.h"

#include "shell/widgets/eliding_label.h"
#include "shell/widgets/layout_gate.h"
#include "state/app_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace orv {
namespace {

constexpr int FOOTER_HEIGHT = 58;

// The lines take whatever the state says, however long: they end in an
// ellipsis within the window's width and show in full as a tooltip.
QLabel* new_line(const char* object_name, QWidget* parent)
{
    auto* label = new ElidingLabel(parent);
    label->setObjectName(QString::fromUtf8(object_name));
    return label;
}

}  // namespace

std::pair<QWidget*, FooterRefs> build_footer_bar(const AppState& state)
{
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("FooterBar"));
    footer->setFixedHeight(FOOTER_HEIGHT);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(8);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const FooterRefs refs{new_line("FooterPrimary", footer), new_line("FooterLine", footer),
                          new_line("FooterLine", footer)};
    // The lines change with every telemetry refresh; their height never does.
    for (QLabel* line : {refs.primary, refs.message, refs.details}) {
        lines->addWidget(new LayoutGate(line, footer));
    }
    layout->addLayout(lines);

    apply_footer_state(refs, state);
    return {footer, refs};
}

// Footer texts are English only: they come from the state and the window.
void apply_footer_state(const FooterRefs& refs, const AppState& state)
{
    refs.primary->setText(QString::fromStdString(state.footer.primary));
    for (const auto& [label, text] : {std::pair{refs.message, &state.footer.message},
                                      std::pair{refs.details, &state.footer.details}}) {
        const QString shown = QString::fromStdString(*text);
        label->setText(shown);
        label->setToolTip(shown);
    }
}

}  // namespace orv

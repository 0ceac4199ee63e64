/*
 * Builds the setup page for the connected unit's device type and keeps it in step with the unit.
 * The constructor creates one caption and one control per setup item. A control is a value label,
 * a list box whose item ids are the value plus one, or the brightness slider.
 * configureForDeviceType then shows only the rows that the type's layout places. A paced timer
 * runs followUnit, which copies the unit's values into the controls without notifications, so
 * nothing is echoed back. The user's list and slider changes go straight to the link as parameter
 * values. The quit button asks the shell to leave the page.
 */
#include "managers/SetupComponent.h"

#include "managers/ManagerServicesFallback.h"
#include "services/PageShell.h"
#include "data/UnitFamily.h"
#include "widgets/ComboBoxSelection.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Indexed by section number here and in resized, so the order must match SetupSection's: system,
// audio, MIDI.
const char* const sectionCaptions[] = { "System", "Audio", "MIDI" };

// Returns an owning raw pointer; every caller hands it at once to a unique_ptr.
juce::Label* makeLabel(const juce::String& text)
{
    auto* label = new juce::Label("new label", text);
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false, false, false);
    return label;
}

/** Input values on which the two-channel units route no separate dry and wet signal. */
bool inputFixesOutputRouting(int input)
{
    return input == 2 || input == 3 || input == 5 || input == 8 || input == 11;
}
} // namespace

// Without an explicit link, the page uses the one from the installed manager services.
SetupComponent::SetupComponent() : SetupComponent(installedManagerServices().manager.getUnitPageLink()) {}

SetupComponent::SetupComponent(UnitPageLink unitLink) : link(std::move(unitLink))
{
    // The look-and-feel gives the lists of a component of this name its large plain font.
    setName("Setup Component");
    scale = WidgetEnvironment::current().getGuiScale();
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    lookAndFeel.scale = scale;
    setLookAndFeel(&lookAndFeel);

    const auto labelFont = makeResourceFont("corvane_sans_0", 15.0f);
    for (size_t s = 0; s < sectionLabels.size(); ++s)
    {
        sectionLabels[s].reset(makeLabel(sectionCaptions[s]));
        sectionLabels[s]->setFont(labelFont);
        addAndMakeVisible(*sectionLabels[s]);
    }

    // The type is read once: rows, lists and layout all follow it, and nothing rebuilds them if
    // the unit changes later.
    deviceType = link.getDeviceType();
    for (int i = 0; i < setupItemCount; ++i)
    {
        const auto item = static_cast<SetupItem>(i);
        const auto entry = setupRow(item, deviceType);
        auto& row = rows[static_cast<size_t>(i)];
        row.parameter = entry.parameter;
        row.caption.reset(makeLabel(entry.caption));
        row.caption->setFont(labelFont);
        addChildComponent(*row.caption);

        switch (entry.kind)
        {
            case SetupControlKind::valueLabel:
                row.control.reset(makeLabel({}));
                break;
            case SetupControlKind::choice:
            {
                auto* box = new CorvaneComboBox({}, false, nullptr, false);
                box->setLookAndFeel(&lookAndFeel);
                // The lists are those of the type at construction; item ids are value + 1.
                for (const auto& c : entry.choices)
                    box->addItem(c.text, c.value + 1);
                row.control.reset(box);
                break;
            }
            case SetupControlKind::slider:
            {
                // Owned by row.control; this pointer only lets the listener and followUnit tell
                // the slider apart.
                brightnessSlider = new juce::Slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
                brightnessSlider->setRange(0.0, 100.0, 1.0);
                brightnessSlider->setPopupMenuEnabled(false);
                row.control.reset(brightnessSlider);
                break;
            }
        }
        addChildComponent(*row.control);
    }

    quitButton = std::make_unique<juce::ImageButton>("Quit Button");
    const auto quitUp = loadResourceImageOrStandIn("btn_quit_png", 60, 26, "QUIT");
    const auto quitDown = loadResourceImageOrStandIn("btn_quit_pressed_png", 60, 26, "QUIT");
    quitButton->setImages(false, true, true, quitUp, 1.0f, juce::Colours::transparentBlack, quitUp, 1.0f,
                          juce::Colours::transparentBlack, quitDown, 1.0f, juce::Colours::transparentBlack);
    quitButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    quitButton->setTooltip("Quit the Setup Manager");
    addAndMakeVisible(*quitButton);

    // Rows are built for every item but stay hidden until here. Only the rows this type's layout
    // places become visible.
    configureForDeviceType();

    // Listening starts once every control is filled, so nothing built here reaches the unit.
    for (auto& row : rows)
        if (auto* box = dynamic_cast<juce::ComboBox*>(row.control.get()))
            box->addListener(this);
    if (brightnessSlider != nullptr)
        brightnessSlider->addListener(this);
    quitButton->addListener(this);

    // The timer starts last, after all controls and listeners exist, because its first tick
    // already reads them.
    pace.start();
}

SetupComponent::~SetupComponent()
{
    // Stopped first, so no tick can touch a control while the members are torn down.
    stopTimer();
    for (auto& row : rows)
        if (row.control != nullptr)
            row.control->setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
}

void SetupComponent::configureForDeviceType()
{
    const auto& layout = setupLayout(deviceType);
    for (const auto& placement : layout.rows)
    {
        auto& row = rows[index(placement.item)];
        row.caption->setVisible(true);
        row.control->setVisible(true);
    }
    for (auto& label : sectionLabels)
        label->setVisible(layout.sections);

    if (layout.background != nullptr)
        backgroundImage = loadResourceImage(layout.background);
    // A layout without a panels image clears any earlier one, whereas the background is replaced
    // only when the layout names one.
    panelsImage = layout.panels != nullptr ? loadResourceImage(layout.panels) : juce::Image();
    // The page's size is the background image's size times the scale, truncated. For example, 1200
    // by 800 pixels at a scale of 0.75 gives 900 by 600.
    setSize(static_cast<int>(static_cast<float>(backgroundImage.getWidth()) * scale),
            static_cast<int>(static_cast<float>(backgroundImage.getHeight()) * scale));
}

int SetupComponent::rowY(const SetupPlacement& placement) const
{
    const auto& layout = setupLayout(deviceType);
    // The pitch is truncated before it is multiplied by the row. For example, a design pitch of 41
    // at scale 0.5 gives 20, so row 3 lies 60 pixels below the first row, not 61.
    const int pitch = static_cast<int>(static_cast<float>(setupGeometry::rowPitch) * scale);
    const int y = static_cast<int>(static_cast<float>(layout.firstRowY) * scale) + placement.row * pitch;
    if (! placement.midiSection)
        return y;
    // MIDI rows sit an extra scaled drop below the grid position of their row number.
    return static_cast<int>(static_cast<float>(y) + static_cast<float>(setupGeometry::midiSectionDrop) * scale);
}

void SetupComponent::resized()
{
    const auto truncated = [this](int design) { return static_cast<int>(static_cast<float>(design) * scale); };

    for (auto& label : sectionLabels)
        label->setFont(juce::Font(30.0f * scale, juce::Font::bold));
    for (auto& row : rows)
    {
        row.caption->setFont(juce::Font(26.0f * scale));
        if (auto* value = dynamic_cast<juce::Label*>(row.control.get()))
            value->setFont(juce::Font(26.0f * scale));
    }

    // Repeated here so that a scale change picked up by followUnit also resizes the page.
    setSize(truncated(backgroundImage.getWidth()), truncated(backgroundImage.getHeight()));

    const auto& layout = setupLayout(deviceType);
    // A layout with no rows gets no further placement, the quit button included.
    if (layout.rows.empty())
        return;

    const int w = truncated(setupGeometry::rowWidth);
    const int h = truncated(setupGeometry::rowHeight);
    const int captionX = truncated(layout.captionX);
    const int controlX = truncated(layout.controlX);
    const int offset = truncated(layout.columnOffset);
    for (const auto& placement : layout.rows)
    {
        auto& row = rows[index(placement.item)];
        const int y = rowY(placement);
        // Column 1 is shifted right by the layout's column offset; every other column value is
        // placed as column 0.
        const int shift = placement.column == 1 ? offset : 0;
        row.caption->setBounds(captionX + shift, y, w, h);
        row.control->setBounds(controlX + shift, y, w, h);
    }

    if (layout.sections)
    {
        const auto sectionAt = [&](SetupSection section, int column, int row, bool midi) {
            auto& label = *sectionLabels[static_cast<size_t>(section)];
            // SetupItem::count stands for no item here; only column, row and the MIDI flag feed
            // rowY.
            label.setBounds(captionX + (column == 1 ? offset : 0), rowY({ SetupItem::count, column, row, midi }), w, h);
        };
        sectionAt(SetupSection::system, 0, 0, false);
        sectionAt(SetupSection::audio, 1, 0, false);
        sectionAt(SetupSection::midi, 0, setupGeometry::midiCaptionRow, true);

        // The panels start at their captions' rows; only the row positions are whole pixels.
        const float pitch = static_cast<float>(truncated(setupGeometry::rowPitch));
        // Panels start at row 0 of the grid. Their heights are row counts times the truncated
        // pitch, so they line up with the rows.
        const float top = static_cast<float>(rowY({ SetupItem::count, 0, 0, false }));
        const float panelX = static_cast<float>(setupGeometry::panelX) * scale;
        const float panelWidth = static_cast<float>(setupGeometry::panelWidth) * scale;
        systemPanel = { panelX, top, panelWidth, static_cast<float>(layout.systemPanelRows) * pitch };
        audioPanel = { static_cast<float>(offset) + panelX, top, panelWidth,
                       static_cast<float>(setupGeometry::audioPanelRows) * pitch };
        // Uses the row position without the MIDI flag and adds the drop in floating point, so this
        // top is not rounded to a whole pixel.
        const float midiTop = static_cast<float>(rowY({ SetupItem::count, 0, setupGeometry::midiCaptionRow, false }))
                              + static_cast<float>(setupGeometry::midiSectionDrop) * scale;
        midiPanel = { panelX, midiTop, panelWidth, static_cast<float>(setupGeometry::midiPanelRows) * pitch };
    }

    quitButton->setBounds(truncated(layout.quitButton.x), truncated(layout.quitButton.y), truncated(60), truncated(26));
}

void SetupComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
    // The panels image is drawn over the background; an image that is not valid is skipped.
    for (const auto* picture : { &backgroundImage, &panelsImage })
        if (picture->isValid())
            g.drawImage(*picture, 0, 0, static_cast<int>(static_cast<float>(picture->getWidth()) * scale),
                        static_cast<int>(static_cast<float>(picture->getHeight()) * scale), 0, 0,
                        picture->getWidth(), picture->getHeight());

    g.setColour(juce::Colours::white);
    g.setFont(makeResourceFont("corvane_sans_3", 36.0f * scale));
    g.drawSingleLineText("SETUP MANAGER", static_cast<int>(120.0f * scale), static_cast<int>(120.0f * scale));

    g.setColour(juce::Colour::fromRGBA(127, 127, 127, 127));
    // Panels stay empty in layouts without sections, so nothing is drawn for them.
    for (const auto& panel : { audioPanel, midiPanel, systemPanel })
        if (! panel.isEmpty())
            g.fillRoundedRectangle(panel, 0.5f);
}

void SetupComponent::setValueText(SetupItem item, const juce::String& text)
{
    auto* label = dynamic_cast<juce::Label*>(rows[index(item)].control.get());
    // Writing only on a change avoids repainting the label on every tick. A control that is not a
    // label is left alone.
    if (label != nullptr && label->getText() != text)
        label->setText(text, juce::dontSendNotification);
}

void SetupComponent::pollChoices()
{
    for (const auto& placement : setupLayout(deviceType).rows)
    {
        const auto& row = rows[index(placement.item)];
        auto* box = dynamic_cast<juce::ComboBox*>(row.control.get());
        if (box == nullptr || row.parameter < 0)
            continue;
        // A value the list lacks (or -1, not yet reported) leaves the box showing nothing.
        const int id = link.getGivenValue(row.parameter) + 1;
        // Set without notification, so comboBoxChanged does not fire and the unit is not sent back
        // its own value.
        if (getRawSelectedId(*box) != id)
            box->setSelectedId(id, juce::dontSendNotification);
    }
}

void SetupComponent::timerCallback()
{
    pace.runTick(*this, [this] { followUnit(); });
}

void SetupComponent::followUnit()
{
    const float guiScale = WidgetEnvironment::current().getGuiScale();
    // The scale is compared each tick; a change reapplies fonts, bounds and size through resized.
    if (! (scale == guiScale))
    {
        scale = guiScale;
        CorvaneLookAndFeel::getInstance().scale = guiScale;
        resized();
    }

    setValueText(SetupItem::serial, link.getSerialNumber());
    setValueText(SetupItem::firmware, link.getFirmwareVersion().toText());
    if (UnitFamily::isTwoChannel(deviceType))
        setValueText(SetupItem::deviceId, link.getDeviceId());

    pollChoices();

    if (! UnitFamily::isTwoChannel(deviceType))
        return;
    // The brightness slider is read only on two-channel types. It is updated silently, so
    // sliderValueChanged sends nothing back.
    const int brightness = link.getParameterEntry(rows[index(SetupItem::brightness)].parameter).value;
    if (brightnessSlider->getValue() != static_cast<double>(brightness))
        brightnessSlider->setValue(brightness, juce::dontSendNotification);

    const int input = link.getGivenValue(rows[index(SetupItem::input)].parameter);
    // An input still unreported (-1) is not in the list, so the output control stays enabled.
    getControl(SetupItem::output).setEnabled(! inputFixesOutputRouting(input));
    // Only a unit with a loadbox setting (the Halvo) can load its amp reactively.
    const int loadbox = rows[index(SetupItem::loadbox)].parameter;
    const bool reactiveLoad = loadbox >= 0 && link.getParameterEntry(loadbox).value == 1;
    // Load compensation is enabled only for inputs 0 to 3 and only without a reactive load; an
    // unreported input (-1) disables it.
    getControl(SetupItem::loadCompensation).setEnabled(input >= 0 && input <= 3 && ! reactiveLoad);
}

void SetupComponent::comboBoxChanged(juce::ComboBox* box)
{
    for (const auto& placement : setupLayout(deviceType).rows)
    {
        const auto& row = rows[index(placement.item)];
        // The row is found by its control among the rows the layout shows. For example, id 3 sends
        // the value 2.
        if (row.control.get() != box)
            continue;
        // An id of 0 is "nothing selected": no value to send.
        if (row.parameter >= 0 && box->getSelectedId() > 0)
            link.setParameter(row.parameter, box->getSelectedId() - 1);
        return;
    }
}

void SetupComponent::sliderValueChanged(juce::Slider* slider)
{
    // The slider's value is sent as a whole number, within the range 0 to 100 set at construction.
    if (slider == brightnessSlider && UnitFamily::isTwoChannel(deviceType))
        link.setParameter(rows[index(SetupItem::brightness)].parameter, static_cast<int>(slider->getValue()));
}

void SetupComponent::buttonClicked(juce::Button* button)
{
    if (button != quitButton.get())
        return;
    // The main component's timer leaves the page, which deletes it; every change was sent already.
    PageShell::showWaitOverlay();
    // The overlay goes up first, so it stays visible until the page is removed.
    PageShell::endPageRequest(PageShell::PageRequest::setup);
}
} // namespace zavori

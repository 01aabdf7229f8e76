// The driver's mini configuration: saving the register copy to a file, and
// loading a file line by line, each line sent once the device has answered the
// one before.
#include "device/driver/vrk_610_d.h"

#include "device/config/mini_config_check.h"
#include "device/config/text_lines.h"

#include <utility>

namespace varnel {

std::string TVRK_610_d::setPropertyVarSaveMiniConfigToFile(const std::string &fileName)
{
    // Each channel is read directly, so PCHAN keeps its value (later per-channel
    // reports still land in the channel the device last selected).
    const auto lines = BuildMiniConfig([this](std::uint16_t index, int channel) {
        return channel == 0 ? ReadVar(index) : ReadChannelVar(index, channel);
    });
    return WriteFileReplacing(fileName, MiniConfigText(lines));
}

std::string TVRK_610_d::setPropertyVarLoadMiniConfigToFile(const std::string &fileName)
{
    m_miniConfig.end();
    std::string error;
    auto text = ReadSmallFile(fileName, kMiniConfigMaxFileSize, error);
    if (!text)
        return error;
    // Blank lines are kept for the check, so that a fault names the file's own line.
    std::vector<std::string> lines = SplitTextLines(*text);
    if (const auto fault = CheckMiniConfig(lines))
        return DescribeMiniConfigFault(fileName, *fault);
    LoadMiniConfigLines(WithoutBlankLines(std::move(lines)));
    return {};
}

void TVRK_610_d::StopMiniConfigLoad()
{
    if (!m_miniConfig.loading())
        return;
    m_miniConfig.end();
    fire(Event::OnVarNroLigneMiniConfigOfFile);
}

void TVRK_610_d::LoadMiniConfigLines(std::vector<std::string> lines)
{
    m_miniConfig.begin(std::move(lines));
    sendNextMiniConfigLine();
}

void TVRK_610_d::sendNextMiniConfigLine()
{
    // Sent whatever Connected says; nothing goes out with CON_NONE.
    if (const auto line = m_miniConfig.step())
        SendString(*line);
    fire(Event::OnVarNroLigneMiniConfigOfFile);
}

void TVRK_610_d::afterStore(std::uint16_t index)
{
    if (m_miniConfig.releasedBy(index))
        sendNextMiniConfigLine();
}

}  // namespace varnel

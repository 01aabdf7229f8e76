/*
 * Builds the version strings shown to the operator and decides the update advice by comparing the
 * device's reported protocol version with the catalogue entry for its model. updateNoticeText then
 * turns that advice into the notice panel's line.
 */
#include "core/identity/version_texts.h"

#include "core/identity/app_version.h"
#include "core/model/model_catalogue.h"

#include <cstdio>

namespace varnel::app {

namespace {
// The application's file description and product name, as the notice names them.
constexpr const char *kFileDescription = "Remote Control";
constexpr const char *kProductName = "Rezize Vurad";
}  // namespace

std::string applicationVersion()
{
    std::string text;
    // Joins the four parts in order, with the separator only between parts.
    for (int part : kAppVersion) {
        if (!text.empty())
            text += '.';
        text += std::to_string(part);
    }
    return text;
}

std::string deviceVersion(std::uint32_t verupd)
{
    const std::uint32_t major = (verupd >> 8) & 0xFF;
    const std::uint32_t minor = verupd & 0xFF;
    // A minor number above 99 shows all its digits: 0x01FF gives "1.255".
    return std::to_string(major) + "." + (minor < 10 ? "0" : "") + std::to_string(minor);
}

std::string checksumText(std::string_view prefix, std::uint32_t value)
{
    char hex[16];
    // Values longer than four hex digits are not cut: 0x12345 gives "12345".
    std::snprintf(hex, sizeof hex, "%04X", unsigned(value));
    return std::string(prefix) + hex;
}

UpdateAdvice updateAdvice(std::uint32_t dev, std::uint32_t verv)
{
    const std::optional<int> model = catalogueIndexOfDev(dev);
    // Index 0 counts as no model, the same as a DEV the catalogue lacks.
    if (!model || *model == 0)
        return UpdateAdvice::None;
    const std::uint32_t protocol = modelEntry(*model).protocolVersion;
    // A VERV above the model's protocol means the device is the newer side, so the software is
    // advised; below it, the firmware.
    if (protocol < verv)
        return UpdateAdvice::Software;
    if (verv < protocol)
        return UpdateAdvice::Firmware;
    return UpdateAdvice::None;
}

std::string updateNoticeText(UpdateAdvice advice)
{
    switch (advice) {
    case UpdateAdvice::Software:
        return std::string(7, ' ') + "New " + kFileDescription + " Software available, download update recommended !";
    case UpdateAdvice::Firmware:
        return std::string(8, ' ') + "New " + kProductName + " Firmware available, download update recommended !";
    case UpdateAdvice::None: break;
    }
    return {};
}

}  // namespace varnel::app

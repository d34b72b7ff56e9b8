-- Korvane: keeps a DualSense's sound card on its four-channel (surround 4.0)
-- profile, where channels 3 and 4 reach the haptic actuators. Loaded by
-- main.lua.d/51-korvane-dualsense-haptics.lua; see there how to install it.

local SONY = "0x054c"
local DUALSENSE_PRODUCTS = {
  ["0x0ce6"] = true,  -- DualSense
  ["0x0df2"] = true,  -- DualSense Edge
}

local function parsed_profile (param)
  local parsed = param:parse ()
  if parsed.pod_type == "Object" then
    return parsed.properties
  end
  return nil
end

-- The highest-priority profile with a four-channel output that is not known
-- to be unavailable.
local function four_channel_profile (device)
  local best = nil
  for param in device:iterate_params ("EnumProfile") do
    local profile = parsed_profile (param)
    if profile and profile.name and profile.name:find ("analog-surround-40", 1, true)
        and profile.available ~= "no"
        and (best == nil or (profile.priority or 0) > (best.priority or 0)) then
      best = profile
    end
  end
  return best
end

local function active_profile_index (device)
  for param in device:iterate_params ("Profile") do
    local profile = parsed_profile (param)
    if profile then
      return profile.index
    end
  end
  return nil
end

-- The session manager's own policy may choose another profile when the card
-- appears or its profiles change; this answers each such change.
local function keep_four_channels (device)
  if not DUALSENSE_PRODUCTS[device.properties["device.product.id"]] then
    return
  end
  local wanted = four_channel_profile (device)
  if wanted == nil or active_profile_index (device) == wanted.index then
    return
  end
  Log.info ("Korvane: setting " .. wanted.name .. " on " .. device.properties["device.name"] ..
            " so its haptic actuators (channels 3 and 4) can be reached")
  device:set_param ("Profile", Pod.Object {
    "Spa:Pod:Object:Param:Profile", "Profile",
    index = wanted.index,
  })
end

local devices = ObjectManager {
  Interest {
    type = "device",
    Constraint { "device.api", "equals", "alsa", type = "pw" },
    Constraint { "device.vendor.id", "equals", SONY, type = "pw" },
  }
}

devices:connect ("object-added", function (_, device)
  device:connect ("params-changed", function (changed, param_name)
    if param_name == "EnumProfile" or param_name == "Profile" then
      keep_four_channels (changed)
    end
  end)
  keep_four_channels (device)
end)

devices:activate ()

#pragma once
// The control surface's window: it hands the input it receives to the
// control living on it, as the surface's notifications. The surface loses
// the focus, as far as the control is concerned, only when the focus leaves
// the surface and its child windows: opening a drop-down list moves the
// focus into the list, and that must not close the list just opened.
#include "platform/container/Appearance.h"
#include "platform/container/SurfaceClient.h"
#include "platform/window/Window.h"

namespace marlwick {

class SurfaceWindow final : public Window {
public:
    SurfaceWindow(int32_t width, int32_t height) : Window("Tabulon", width, height) {}

    void attach(SurfaceClient* client) { m_client = client; }

    // kBorderNone, or kBorderFixedSingle: a one-pixel border, the client area
    // inside it. False, changing nothing, for another style. The window keeps
    // its size, so the client area shrinks or grows by the border.
    int16_t borderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style) {
        if (!acceptsBorderStyle(style)) return false;
        m_borderStyle = style;
        setBorder(style == kBorderFixedSingle ? 1 : 0);
        return true;
    }

    void onMouseDown(const MouseInput& in) override { relayMouse(in, &SurfaceClient::OnMouseDown); }
    void onMouseUp(const MouseInput& in) override { relayMouse(in, &SurfaceClient::OnMouseUp); }
    void onMouseMove(const MouseInput& in) override { relayMouse(in, &SurfaceClient::OnMouseMove); }
    void onClick() override {
        if (m_client) m_client->OnClick();
    }
    void onDblClick() override {
        if (m_client) m_client->OnDblClick();
    }
    void onKeyDown(int16_t keyCode, int16_t shift) override { relayKey(keyCode, shift, &SurfaceClient::OnKeyDown); }
    void onKeyPress(int16_t& keyAscii) override {
        if (!m_client) return;
        KeyArgs args{keyAscii, 0};
        m_client->OnKeyPress(args);
        keyAscii = args.KeyCode;
    }
    void onKeyUp(int16_t keyCode, int16_t shift) override { relayKey(keyCode, shift, &SurfaceClient::OnKeyUp); }
    void onFocus() override {
        if (m_client) m_client->OnFocusChanged();
    }
    void onFocusLost(Window* gaining) override {
        if (m_client) m_client->OnFocusChanged();
        if (m_client && !holds(gaining)) m_client->OnLostFocus();
    }

private:
    void relayMouse(const MouseInput& in, void (SurfaceClient::*handler)(MouseArgs&)) {
        if (!m_client) return;
        MouseArgs args{in.button, in.shift, in.x, in.y};
        (m_client->*handler)(args);
    }
    void relayKey(int16_t keyCode, int16_t shift, void (SurfaceClient::*handler)(KeyArgs&)) {
        if (!m_client) return;
        KeyArgs args{keyCode, shift};
        (m_client->*handler)(args);
    }

    SurfaceClient* m_client = nullptr;
    int16_t m_borderStyle = kBorderNone;
};

}  // namespace marlwick

General.Ok.Icon = "ok_icon";
General.Ok.IconSel = "ok_sel";
General.Ok.IconFocus = "ok_focus";
General.Ok.IconDisabled = "ok_off";
General.Ok.IconType = "Creation";
Caption.Icon = "caption_icon";
Caption.IconType = "";

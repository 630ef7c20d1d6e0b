Icon = "editor";
IconSel = "editor_sel";
IconFocus = "editor_focus";
IconDisabled = "editor_off";
IconType = "General";
Menu.FileMenu.Open.Icon = "open";
Menu.FileMenu.Wrap.IconSel = "wrap_sel";

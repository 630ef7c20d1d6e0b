// The application every Qt preview test runs in.
#pragma once

class KivQtPreviewApplication;
KivQtPreviewApplication& TestApplication();

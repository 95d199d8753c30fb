#pragma once

class ArtCatalogue;

// Each function draws the images of one resource folder into the catalogue.
void addSkinArt(ArtCatalogue &catalogue);
void addHomePageArt(ArtCatalogue &catalogue);
void addMenuIconArt(ArtCatalogue &catalogue);
void addMoveFunctionsArt(ArtCatalogue &catalogue);
void addMessageArt(ArtCatalogue &catalogue);
void addWelcomeArt(ArtCatalogue &catalogue);
void addQuestionCellArt(ArtCatalogue &catalogue);
void addEditorIconArt(ArtCatalogue &catalogue);
void addMachineArt(ArtCatalogue &catalogue);
void addUpdaterArt(ArtCatalogue &catalogue);

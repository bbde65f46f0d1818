<?xml version="1.0" encoding="UTF-8"?>
<tileset name="things" tilewidth="32" tileheight="32" tilecount="2" columns="0">
   <tile id="0"><properties><property name="id" value="-1"/></properties><image width="32" height="32" source="thi/-1.gif"/></tile>
   <tile id="1"><properties><property name="id" value="-7"/></properties><image width="32" height="32" source="thi/-7.gif"/></tile>
  </tileset>
